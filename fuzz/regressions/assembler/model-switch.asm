        ldy #$FFFF
        ldaa $FF,y
        .cpu 6800
        ldaa 0,y
