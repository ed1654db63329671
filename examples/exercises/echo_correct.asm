; Echo: shows the keys typed on the top row of the screen until the key 0.
screen  .equ $FB00
keyport .equ $FFF1
        .setw $FFFE,start
        .org $0100
start   ldx #screen
        ldaa #13        ; the row is blank until the first key
        staa 0,x
next    wai             ; wait for a key
        ldaa keyport
        cmpa #'0        ; the end of the text
        beq done
        staa 0,x        ; show it
        inx
        ldab #13        ; and keep the rest of the row blank
        stab 0,x
        bra next
done    bra done
