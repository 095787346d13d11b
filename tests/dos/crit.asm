; Critical errors: a hooked INT 24h is called for a write to PRN (nothing is
; attached) with AH and DI as DOS sets them, and its answer is honoured. Run
; with a tail, the program hooks INT 23h and 24h itself and answers Abort;
; its parent then finds both vectors as they were and INT 22h at the return
; point of its EXEC.
%include "result.inc"
        org 100h
        SHRINK_TO_STACK
        cmp byte [80h], 0
        jne child
        call res_open
        mov dx, handler
        mov ax, 2524h
        int 21h
        call open_prn
        mov byte [answer], 3            ; Fail
        call write_prn
        RESULT 'fail '
        call res_carry
        call report
        mov byte [answer], 0            ; Ignore
        call write_prn
        RESULT 'ignore '
        call res_carry
        call report
        mov byte [answer], 1            ; Retry, then Fail
        mov byte [retries], 1
        call write_prn
        RESULT 'retry '
        call res_carry
        call report
        ; the child answers Abort
        mov ax, 3523h
        int 21h
        mov [old23], bx
        mov [old23 + 2], es
        mov [params + 4], cs
        push cs
        pop es
        mov bx, params
        mov dx, self
        mov ax, 4B00h
        int 21h
returned:
        push cs
        pop ds
        RESULT 'exec '
        call res_carry
        mov ah, 4Dh
        int 21h
        RESULT 'code '
        call res_hex
        call res_nl
        mov ax, 3523h
        int 21h
        RESULT '23h back '
        cmp bx, [old23]
        call res_yes_no
        mov ax, 3524h
        int 21h
        RESULT ' 24h back '
        cmp bx, handler
        call res_yes_no
        mov ax, 3522h
        int 21h
        RESULT ' 22h at return '
        cmp bx, returned
        call res_yes_no
        mov ax, es
        mov bx, cs
        RESULT ' '
        cmp ax, bx
        call res_yes_no
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

child:  mov dx, handler
        mov ax, 2523h
        int 21h
        mov ax, 2524h
        int 21h
        mov byte [answer], 2            ; Abort
        call open_prn
        call write_prn
        mov ax, 4C07h                   ; not reached
        int 21h

open_prn:
        mov ax, 3D01h
        mov dx, prn
        int 21h
        mov [handle], ax
        mov byte [calls], 0
        ret

write_prn:
        mov byte [calls], 0
        mov ah, 40h
        mov bx, [handle]
        mov cx, 1
        mov dx, prn
        int 21h
        ret

report:                         ; how often the handler ran, with which AH and DI
        RESULT 'calls '
        xor ah, ah
        mov al, [calls]
        call res_hex
        mov ax, [seen_ax]
        call res_hex
        mov ax, [seen_di]
        call res_hex
        call res_nl
        ret

handler:
        inc byte [cs:calls]
        mov [cs:seen_ax], ax
        mov [cs:seen_di], di
        mov al, [cs:answer]
        cmp byte [cs:retries], 0
        je .done
        dec byte [cs:retries]
        mov byte [cs:answer], 3
.done:  iret

RESULT_ROUTINES
prn     db 'PRN', 0
self    db 'CRIT.COM', 0
tail    db 2, ' A', 13
handle  dw 0
answer  db 0
retries db 0
calls   db 0
seen_ax dw 0
seen_di dw 0
old23   dd 0
params  dw 0
        dw tail, 0
        dd -1, -1
        times 256 db 0
stack_top:
