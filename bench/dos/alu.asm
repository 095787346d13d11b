; Arithmetic of the 8086 to the 386 in real mode; each result and its defined
; flags go to standard output as hex, one line per case.
        org 100h
        cpu 386
%macro SHOW 1            ; AX, DX and FLAGS masked with %1
        pushf
        pop bp
        and bp, %1
        call show
%endmacro
ARITH   equ 08D5h        ; OF SF ZF AF PF CF
LOGIC   equ 08C5h        ; OF SF ZF PF CF
CO      equ 0801h        ; OF CF
        xor dx, dx
        mov ax, 7FFFh
        add ax, 1
        SHOW ARITH
        mov ax, 1234h
        mov bx, 0F00Fh
        sub ax, bx
        SHOW ARITH
        mov ax, 0FFF0h
        mov bx, 1234h
        mul bx
        SHOW CO
        mov ax, -300
        mov bx, 7
        imul bx
        SHOW CO
        mov dx, 0012h
        mov ax, 3456h
        mov bx, 0ABCh
        div bx
        SHOW 0
        mov ax, -1000
        cwd
        mov bx, 7
        idiv bx
        SHOW 0
        xor dx, dx
        mov al, 38h
        add al, 45h
        daa
        SHOW 0001h
        xor dx, dx
        mov ax, 8421h
        mov cl, 5
        rol ax, cl
        SHOW 0001h
        mov ax, 8421h
        sar ax, 3
        SHOW 0001h
        stc
        mov ax, 4321h
        rcr ax, 1
        SHOW 0001h
        xor dx, dx
        mov ax, 5A5Ah
        and ax, 0F0Fh
        or ax, 8000h
        SHOW LOGIC
        mov eax, 12345678h
        mov ebx, 9ABCDEF0h
        add eax, ebx
        mov edx, eax
        shr edx, 16
        SHOW 00C5h               ; as SHR leaves them
        mov ax, 0FF80h
        movsx edx, al
        movzx eax, dl
        shr edx, 16
        SHOW 0
        mov ax, 1234h
        shld ax, dx, 4
        bsf dx, ax
        SHOW 0
        ; string instructions: fill, copy and compare in this segment
        push ds
        pop es
        cld
        mov di, buf
        mov cx, 16
        mov al, 'z'
        rep stosb
        mov si, msg
        mov di, buf
        mov cx, 5
        rep movsb
        mov si, msg
        mov di, buf
        mov cx, 8
        repe cmpsb
        mov ax, cx
        mov dx, di
        sub dx, buf
        SHOW ZF_ONLY
        xor dx, dx
        mov bx, table
        mov al, 3
        xlatb
        SHOW 0
        mov ah, 40h
        mov bx, 1
        mov cx, [outp]
        sub cx, outbuf
        mov dx, outbuf
        int 21h
        mov ax, 4C00h
        int 21h
ZF_ONLY equ 0040h

show:   mov di, [outp]
        mov bx, ax
        call hex4
        mov bx, dx
        call hex4
        mov bx, bp
        call hex4
        mov byte [di-1], 13
        mov byte [di], 10
        inc di
        mov [outp], di
        ret
hex4:   mov cx, 4
.next:  rol bx, 4
        mov al, bl
        and al, 0Fh
        add al, '0'
        cmp al, '9'
        jbe .put
        add al, 7
.put:   mov [di], al
        inc di
        loop .next
        mov byte [di], ' '
        inc di
        ret
msg     db 'hello world'
table   db 10, 20, 30, 40
buf     times 16 db 0
outp    dw outbuf
outbuf     times 16*16 db 0
