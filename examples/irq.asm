; irq.asm -- counts three interrupt requests (M6811)
;
; Press the I button (or run tavrin-cli with --irq-at N) to request an
; interrupt. While the I mask is clear, the CPU stacks its registers and
; continues at the address in the IRQ vector at $FFF8. The handler counts
; and returns with RTI, which restores every register, the I mask too: it
; was set when the registers were stacked, so the main loop clears it again.
count   .equ $40
        .setw $FFFE,start
        .setw $FFF8,handler
        .org $0100
handler inc count        ; one more request
        rti
start   clr count
wait    cli              ; let the next request in
        ldaa count
        cmpa #3
        bne wait
        staa $41         ; done: 3 at $41
