        .org $FFFE
        ldaa #1
        .str "abc
        bra *
