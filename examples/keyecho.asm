; keyecho.asm -- shows the keys you type, until Q (M6800)
;
; WAI waits for input. After a key event the key port at $FFF1 holds the
; key's code: letters arrive as the codes of their capitals ('A is 65),
; digits as the digits. Keys outside that class (Shift, Enter, ...) go to
; $FFF0 and do not end the wait.
;
; A key's press and its release are two events with the same code, and each
; ends the wait, so the program skips a code equal to the one it showed
; last (a doubled letter therefore shows once).
        .cpu 6800
last    .equ $20         ; the code shown last
        .setw $FFFE,start
        .org $0100
start   ldx #$FB00       ; the top left of the screen
        ldaa #13         ; begin with an empty first line
        staa 0,x
        clr last
next    wai              ; wait for a key event
        ldaa $FFF1       ; its code
        cmpa last
        beq next         ; the release of the key just shown
        staa last
        cmpa #'Q
        beq quit
        staa 0,x         ; show it
        inx
        ldab #13         ; and keep the rest of the line blank
        stab 0,x
        bra next
quit    nop
