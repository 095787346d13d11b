; An MZ .EXE with three relocations, its stack in a segment of its own and
; more memory asked for than the file holds. It writes, relative to its load
; segment (PSP + 10h): its CS, SS and SP, a relocated segment word read from
; a far pointer and a far call through it, and how much memory it got.
%include "result.inc"
        bits 16
HEADER  equ 48
CODE    equ 0                   ; paragraphs into the load module
DATA    equ 40h
STACK   equ 50h
MINIMUM equ 100h                ; paragraphs beyond the module

        db 'MZ'
        dw (HEADER + module_bytes) % 512
        dw (HEADER + module_bytes + 511) / 512
        dw 3                    ; relocations
        dw HEADER / 16
        dw MINIMUM
        dw MINIMUM              ; no more than the minimum either
        dw STACK                ; SS
        dw 100h                 ; SP
        dw 0                    ; checksum
        dw start                ; IP
        dw CODE                 ; CS
        dw relocations
        dw 0
relocations:
        dw fix_ds + 1, CODE
        dw fix_data + 1, CODE
        dw DATA * 16 + (far_target + 2 - data_start), 0
        times HEADER - ($ - $$) db 0

section code vstart=0
start:  mov [cs:psp], ds
fix_ds: mov ax, CODE            ; relocated: the load segment
        mov ds, ax
        call res_open
        mov bx, [psp]
        add bx, 10h             ; the load segment
        RESULT 'cs '
        mov ax, cs
        sub ax, bx
        call res_hex
        RESULT 'ss '
        mov ax, ss
        sub ax, bx
        call res_hex
        RESULT 'sp '
        mov ax, sp
        call res_hex
        call res_nl
fix_data:
        mov ax, DATA            ; relocated
        mov es, ax
        RESULT 'data '
        sub ax, bx
        call res_hex
        RESULT 'far '
        mov ax, [es:far_target - data_start + 2]
        sub ax, bx
        call res_hex
        call far [es:far_target - data_start]
        call res_hex
        RESULT 'value '
        mov ax, [es:value - data_start]
        call res_hex
        call res_nl
        ; the block DOS gave: PSP:2 is its end
        RESULT 'memory '
        mov es, [psp]
        mov ax, [es:2]
        sub ax, bx
        sub ax, MINIMUM
        call res_hex
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

far_proc:
        mov ax, 1234h
        retf

RESULT_ROUTINES
psp     dw 0
        times DATA * 16 - ($ - $$) db 0
data_start:
far_target dw far_proc, CODE    ; the segment is relocated
value   dw 0BEEFh
        times STACK * 16 - DATA * 16 - ($ - data_start) db 0
        times 100h db 0         ; the stack, in the file
        ; The file ends on a whole page: DOSBox sizes the module by its pages
        ; alone, DOS by the bytes of the last page.
        times (512 - (HEADER + $ - $$) % 512) % 512 db 0
module_bytes equ $ - $$
