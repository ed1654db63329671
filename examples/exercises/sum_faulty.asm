; Sum of a table: X points at the table, B holds its length.
; Leaves the sum of the bytes in A and at $0050.
; (The loop tests B only after the first byte, so an empty table is read as 256 bytes.)
        .cpu 6800
        .setw $FFFE,start
        .org $0100
start   clra
next    adda 0,x
        inx
        decb
        bne next
        staa $0050
