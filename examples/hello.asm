; hello.asm -- writes a greeting on the display (M6800)
;
; The display is 20 lines of 54 characters in memory from $FB00 to $FF37:
; a program shows a character by storing its code there. This one first
; fills the screen with blanks, then copies a text to its top line.
;
; The M6800 has one index register, so the copy loop keeps its two
; pointers in memory and loads each in turn.
        .cpu 6800
src     .equ $10         ; where the next character comes from
dst     .equ $12         ; where it goes on the screen
        .setw $10,text
        .setw $12,$FB00
        .setw $FFFE,start
        .org $0100
text    .str "HELLO WORLD"
start   ldx #$FB00       ; blank the whole screen
        ldaa #32         ; the code of a blank
clear   staa 0,x
        inx
        cpx #$FF38       ; one past its last character
        bne clear
copy    ldx src          ; the next character of the text
        ldaa 0,x
        beq done         ; the text ends with a zero byte
        inx
        stx src
        ldx dst          ; store it on the screen
        staa 0,x
        inx
        stx dst
        bra copy
done    nop
