; Sum of a table: X points at the table, B holds its length (0 to 255).
; Leaves the sum of the bytes, modulo 256, in A and at $0050.
        .cpu 6800
        .setw $FFFE,start
        .org $0100
start   clra
        tstb            ; an empty table adds up to 0
        beq store
next    adda 0,x
        inx
        decb
        bne next
store   staa $0050
done    bra done        ; finished
