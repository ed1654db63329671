; Echo: shows the keys typed on the top row of the screen until the key 0.
; (It shows each key before it looks at it, so the final 0 is shown too.)
screen  .equ $FB00
keyport .equ $FFF1
        .setw $FFFE,start
        .org $0100
start   ldx #screen
        ldaa #13
        staa 0,x
next    wai
        ldaa keyport
        staa 0,x
        inx
        ldab #13
        stab 0,x
        cmpa #'0
        bne next
done    bra done
