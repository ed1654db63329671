; keyecho.asm -- shows each key you type, until Q (M6800)
;
; WAI waits for input. After a key, the key port at $FFF1 holds its code:
; letters arrive as the codes of their capitals ('A is 65), digits as the
; digits. Keys outside that class (Shift, Enter, ...) go to $FFF0 and do
; not end the wait.
        .cpu 6800
        .setw $FFFE,start
        .org $0100
start   ldx #$FB00       ; the top left of the screen
        ldaa #13         ; begin with an empty first line
        staa 0,x
next    wai              ; wait for a key
        ldaa $FFF1       ; its code
        cmpa #'Q
        beq quit
        staa 0,x         ; show it
        inx
        ldab #13         ; and keep the rest of the line blank
        stab 0,x
        bra next
quit    nop
