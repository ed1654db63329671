; hello.asm -- writes a greeting on the display (M6800)
;
; The display is 20 lines of 54 characters in memory from $FB00: a program
; shows a character by storing its code there. A carriage return (13) ends
; a line early and leaves the rest of it blank.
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
start   ldx src          ; the next character of the text
        ldaa 0,x
        beq done         ; the text ends with a zero byte
        inx
        stx src
        ldx dst          ; store it on the screen
        staa 0,x
        inx
        stx dst
        bra start
done    ldaa #13         ; end the line here
        ldx dst
        staa 0,x
