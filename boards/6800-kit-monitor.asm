* The monitor ROM of the 6800 kit: 512 bytes at $E000, which the board mirrors
* every $200 up to $FFFF, so the CPU finds the last eight bytes at $FFF8-$FFFF.
*
* The entry points sit at the addresses 6800 programs of the SWTPC kind call
* (JSR OUTEEE, JSR PDATA1, JMP CONTRL ...); each routine changes only the
* registers its comment names (the condition codes are never kept). The console
* is the MC6850 ACIA of I/O slot 1, polled, never interrupting.
*
* Commands at the prompt (a letter, either case):
*   G     run the program: the registers are pulled from the frame at SAVSP+1,
*         so the PC stored at $A048-$A049 after a reset is where it starts
*   R     print the registers of that frame: CC B A X P S
*   M     memory: M and four hex digits show "aaaa dd "; two hex digits store
*         a byte there, a space goes on unchanged, any other key ends
*   other keys print ? and a new prompt

* The console ACIA
ACIAC   EQU     $8004           control (write) and status (read)
ACIAD   EQU     $8005           transmit (write) and receive (read) data
RDRF    EQU     $01             status: a received byte waits
TDRE    EQU     $02             status: the transmit register is empty
ACRESET EQU     $03             control: master reset
ACMODE  EQU     $15             control: clock / 16, 8 bits, no parity, 1 stop,
*                               RTS low, no interrupts

* Scratch RAM on the CPU board, $A000-$A07F
IRQPTR  EQU     $A000           the IRQ handler's address (IRQ jumps through it)
BEGA    EQU     $A002           first address of a range (kept free for programs)
ENDA    EQU     $A004           last address of a range (kept free for programs)
NMIPTR  EQU     $A006           the NMI handler's address (NMI jumps through it)
SAVSP   EQU     $A008           the program's SP: G pulls its registers from SAVSP+1
CKSM    EQU     $A00A           BYTE adds every byte it reads here
BYTECT  EQU     $A00B           a byte count (kept free for programs)
XHI     EQU     $A00C           BADDR's address, high byte
XLOW    EQU     $A00D           BADDR's address, low byte
SWIPTR  EQU     $A012           the SWI handler's address (SWI jumps through it)
STACK   EQU     $A042           the monitor's stack grows down from here
* After a reset SAVSP holds STACK, so G pulls the frame at $A043-$A049:
USERCC  EQU     $A043           CC
USERB   EQU     $A044           B
USERA   EQU     $A045           A
USERX   EQU     $A046           X, two bytes
USERPC  EQU     $A048           PC, two bytes: where G starts a program

EOT     EQU     $04             ends the strings PDATA1 prints
CR      EQU     $0D
LF      EQU     $0A

        ORG     $E000

* The interrupt vectors come here and jump through the pointers in RAM, so that
* a program installs a handler by storing its address there. Changes X.
IRQV    LDX     IRQPTR
        JMP     0,X
NMIV    LDX     NMIPTR
        JMP     0,X
SWIV    LDX     SWIPTR
        JMP     0,X

* The rest of START: every interrupt pointer gets a handler of the monitor.
INIT    LDX     #DFLT
        STX     IRQPTR
        STX     NMIPTR
        LDX     #SFE
        STX     SWIPTR
        JMP     CONTRL

* The end of BYTE: A and B hold the byte, which CKSM adds.
BYTEND  TAB
        ADDB    CKSM
        STAB    CKSM
        TAB
        RTS

        FILL    $FF,$E040-*

* LOAD19: prints ? and goes to the command loop.
LOAD19  LDAA    #'?
        BSR     OUTCH
        JMP     CONTRL

* BADDR: four hex digits from the console into X and XHI:XLOW.
* Changes A, B, X and CKSM; a key that is no hex digit ends in CONTRL.
BADDR   BSR     BYTE
        STAA    XHI
        BSR     BYTE
        STAA    XLOW
        LDX     XHI
        RTS

* BYTE: two hex digits from the console into A, and the same in B; CKSM adds
* the byte. Changes A, B and CKSM; a key that is no hex digit ends in CONTRL.
BYTE    BSR     INHEX
        ASLA
        ASLA
        ASLA
        ASLA
        TAB
        BSR     INHEX
        ABA
        BRA     BYTEND

        FILL    $FF,$E067-*

* OUTHL: prints the high four bits of A as a hex digit. Changes A.
OUTHL   LSRA
        LSRA
        LSRA
        LSRA
* OUTHR: prints the low four bits of A as a hex digit. Changes A.
OUTHR   ANDA    #$0F
        ADDA    #'0
        CMPA    #'9
        BLS     OUTCH
        ADDA    #'A-'9-1
* OUTCH: prints A (OUTEEE).
OUTCH   JMP     OUTEEE
* INCH: reads a key into A (INEEE).
INCH    JMP     INEEE

* PDATA2: prints A, steps X on and goes on as PDATA1. Changes A and X.
PDATA2  BSR     OUTCH
        INX
* PDATA1: prints the string at X up to the EOT byte, which it does not print;
* X is left at the EOT. Changes A and X.
PDATA1  LDAA    0,X
        CMPA    #EOT
        BNE     PDATA2
        RTS

        FILL    $FF,$E0AA-*

* INHEX: reads one hex digit (0-9, A-F) into A as its value 0-15; any other
* key ends in CONTRL. Changes A. HEXVAL converts a key already in A.
INHEX   BSR     INCH
HEXVAL  SUBA    #'0
        BMI     CONTRL
        CMPA    #9
        BLE     HEXOK
        CMPA    #'A-'0
        BMI     CONTRL
        CMPA    #'F-'0
        BGT     CONTRL
        SUBA    #'A-'9-1
HEXOK   RTS

* OUT2H: prints the byte at X as two hex digits; X steps on. Changes A and X.
OUT2H   LDAA    0,X
        BSR     OUTHL
        LDAA    0,X
        INX
        BRA     OUTHR

* OUT4HS: prints the two bytes at X as four hex digits and a space; X steps on
* by two. Changes A and X.
OUT4HS  BSR     OUT2H
* OUT2HS: prints the byte at X as two hex digits and a space; X steps on.
* Changes A and X.
OUT2HS  BSR     OUT2H
* OUTS: prints a space. Changes A.
OUTS    LDAA    #' '
        BRA     OUTCH

* START (the reset vector): the monitor's stack, the ACIA reset and set up, the
* interrupt pointers, then the command loop.
START   LDS     #STACK
        STS     SAVSP
        LDAA    #ACRESET
        STAA    ACIAC
        LDAA    #ACMODE
        STAA    ACIAC
        JMP     INIT

* CONTRL: the command loop. SP back to the monitor's stack, a new line, the
* prompt *, a command letter.
CONTRL  LDS     #STACK
        LDX     #MCL
        BSR     PDATA1
        BSR     INCH
        ANDA    #$DF            upper case
        CMPA    #'G
        BEQ     GO
        CMPA    #'R
        BEQ     REGS
        CMPA    #'M
        BEQ     MEM
        JMP     LOAD19

* G: the program's registers from the frame at SAVSP+1, PC last.
GO      LDS     SAVSP
        RTI

        FILL    $FF,$E113-*

* SFE (the SWI handler SWIPTR names after a reset): the SWI's address, which
* is the stacked PC - 1, goes back into the frame; the registers are printed
* and the command loop follows, where G goes on at the SWI again.
SFE     TSX
        LDAA    6,X             low byte of the stacked PC
        BNE     SFE1
        DEC     5,X             borrow from the high byte
SFE1    DEC     6,X
* DFLT (IRQ and NMI after a reset): keeps the interrupted program's frame for G,
* prints it and goes to the command loop.
DFLT    STS     SAVSP
* REGS (command R): prints the frame at SAVSP+1 on a new line as
* "cc bb aa xxxx pppp ssss ", then the command loop.
REGS    LDX     #CRLF
        JSR     PDATA1
        LDX     SAVSP
        INX
        BSR     OUT2HS          CC
        BSR     OUT2HS          B
        BSR     OUT2HS          A
        BSR     OUT4HS          X
        BSR     OUT4HS          PC
        LDX     #SAVSP
        BSR     OUT4HS          SP
        JMP     CONTRL

* M (command): the address, then one line per byte, "aaaa dd ", and a key:
* two hex digits store a byte (? when it does not read back: ROM), a space
* goes on to the next byte, any other key ends in CONTRL (through HEXVAL).
MEM     JSR     BADDR
MSHOW   LDX     #CRLF
        JSR     PDATA1
        LDX     #XHI
        JSR     OUT4HS
        LDX     XHI
        JSR     OUT2HS
        JSR     INCH
        CMPA    #' '
        BEQ     MNEXT
        JSR     HEXVAL
        ASLA
        ASLA
        ASLA
        ASLA
        TAB
        JSR     INHEX
        ABA
        LDX     XHI
        STAA    0,X
        CMPA    0,X
        BNE     MBAD
MNEXT   LDX     XHI
        INX
        STX     XHI
        BRA     MSHOW
MBAD    JMP     LOAD19

* Strings for PDATA1
CRLF    FCB     CR,LF,EOT
        FILL    $FF,$E19D-*
MCL     FCB     CR,LF,'*',EOT   the prompt

        FILL    $FF,$E1AC-*

* INEEE: waits for a key, returns it in A with bit 7 cleared and prints it
* back (the terminal shows what is typed); RUBOUT ($7F) is skipped. Changes A.
INEEE   LDAA    ACIAC
        ANDA    #RDRF
        BEQ     INEEE
        LDAA    ACIAD
        ANDA    #$7F
        CMPA    #$7F
        BEQ     INEEE
        BRA     OUTEEE

        FILL    $FF,$E1D1-*

* OUTEEE: waits until the ACIA can take a byte, then sends A. Changes nothing
* but the condition codes.
OUTEEE  PSHB
OUTWT   LDAB    ACIAC
        BITB    #TDRE
        BEQ     OUTWT
        STAA    ACIAD
        PULB
        RTS

        FILL    $FF,$E1F8-*

* The vectors, seen at $FFF8-$FFFF through the mirror.
        FDB     IRQV            IRQ
        FDB     SWIV            SWI
        FDB     NMIV            NMI
        FDB     START           RESET

        END     START
