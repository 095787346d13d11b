; The command tail, the two FCBs parsed from it, a variable of the
; environment and the program's own path after it.
%include "result.inc"
        org 100h
        call res_open
        RESULT 'tail '
        mov al, [80h]
        xor ah, ah
        call res_hex
        mov cl, [80h]
        xor ch, ch
        inc cx
        mov dx, 81h
        call res_write
        call res_nl
        RESULT 'fcb1 '
        mov bx, 5Ch
        call show_fcb
        RESULT 'fcb2 '
        mov bx, 6Ch
        call show_fcb
        ; ZUTEST=... and the path after the strings
        push ds
        mov es, [2Ch]
        xor di, di
.var:   cmp byte [es:di], 0
        je .end
        mov si, wanted
        mov cx, wanted_length
        push di
        repe cmpsb
        pop di
        jne .skip
        ; found: write the value
        add di, wanted_length
        call write_es_di
.skip:  xor al, al
        mov cx, 0FFFFh
        repne scasb
        jmp .var
.end:   add di, 3
        RESULT 'path '
        call write_es_di
        pop ds
        call res_close
        mov ax, 4C00h
        int 21h

show_fcb:                       ; the drive byte in hex, then the name's 11 bytes
        xor ah, ah
        mov al, [bx]
        call res_hex
        mov cx, 11
        lea dx, [bx + 1]
        call res_write
        call res_nl
        ret

write_es_di:                    ; the text at ES:DI up to a 0, and a line end
        push di
        xor cx, cx
.len:   cmp byte [es:di + 0], 0
        je .out
        inc di
        inc cx
        jmp .len
.out:   pop dx
        push ds
        push es
        pop ds
        call res_write_far
        pop ds
        call res_nl
        ret

res_write_far:                  ; CX bytes at DS:DX, the handle from CS
        push ax
        push bx
        mov ah, 40h
        mov bx, [cs:res_handle]
        int 21h
        pop bx
        pop ax
        ret

RESULT_ROUTINES
wanted  db 'ZUTEST='
wanted_length equ $ - wanted
