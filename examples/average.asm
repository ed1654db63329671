; average.asm -- the average of a table of words (M6811)
;
; Y walks a table of five 16-bit numbers and ADDD adds each one to D.
; IDIV then divides D by X: the quotient goes to X, the remainder to D.
        .cpu 6811
        .setw $FFFE,start
        .org $0080
table   .word 1200,3400,560,79,9012
sum     .rmb 2
avg     .rmb 2
rest    .rmb 2
        .org $0100
start   ldy #table       ; Y points at the first word
        ldx #5           ; X counts the words
        ldd #0
loop    addd 0,y         ; add the word Y points at
        iny              ; and step to the next one
        iny
        dex
        bne loop
        std sum          ; 14251
        ldx #5
        idiv             ; X <- D / 5, D <- D mod 5
        stx avg          ; 2850
        std rest         ; 1
