; Create-new (5Bh) and its refusal, the extended error (59h) after it, a
; temporary file (5Ah) found by a search, the allocation strategy (58h), disk
; reset (0Dh) and set PSP (50h).
%include "result.inc"
        org 100h
        call res_open
        mov ah, 5Bh
        xor cx, cx
        mov dx, newname
        int 21h
        RESULT 'new '
        call res_carry
        mov bx, ax
        mov ah, 3Eh
        int 21h
        mov ah, 5Bh
        xor cx, cx
        mov dx, newname
        int 21h
        RESULT 'again '
        call res_carry
        mov ah, 59h
        xor bx, bx
        int 21h
        push cs
        pop ds
        RESULT 'extended '
        call res_hex
        call res_nl
        ; a temporary file in the current directory
        call count_files
        mov [before], cx
        mov ah, 5Ah
        xor cx, cx
        mov dx, tempdir
        int 21h
        RESULT 'temporary '
        call res_carry
        mov bx, ax
        mov ah, 3Eh
        int 21h
        call count_files
        sub cx, [before]
        RESULT 'files more '
        mov ax, cx
        call res_hex
        call res_nl
        ; the strategy: first fit, then best fit, then back
        mov ax, 5800h
        int 21h
        RESULT 'strategy '
        call res_hex
        mov ax, 5801h
        mov bx, 1
        int 21h
        mov ax, 5800h
        int 21h
        call res_hex
        mov ax, 5801h
        xor bx, bx
        int 21h
        mov ah, 0Dh
        int 21h
        ; the PSP set to itself
        mov ah, 62h
        int 21h
        mov [psp], bx
        mov ah, 50h
        int 21h
        mov ah, 62h
        int 21h
        RESULT 'psp kept '
        cmp bx, [psp]
        call res_yes_no
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

count_files:                    ; CX = files matching *.DAT and ZU*.*... all files
        push ax
        push dx
        mov ah, 1Ah
        mov dx, dta
        int 21h
        xor cx, cx
        mov ah, 4Eh
        push cx
        xor cx, cx
        mov dx, pattern
        int 21h
        pop cx
.more:  jc .out
        inc cx
        mov ah, 4Fh
        int 21h
        jmp .more
.out:   pop dx
        pop ax
        ret

RESULT_ROUTINES
newname db 'NEW.DAT', 0
tempdir db '.\', 0
        times 16 db 0
pattern db '*.*', 0
before  dw 0
psp     dw 0
dta     times 128 db 0
