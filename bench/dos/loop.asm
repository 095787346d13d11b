; A CPU-bound loop: 1000 x 65536 rounds of four instructions (about 262
; million), then the low word of the sum as the exit code.
        org 100h
        mov si, 1000
outer:  xor cx, cx
inner:  add ax, bx
        adc dx, ax
        dec cx
        jnz inner
        inc bx
        dec si
        jnz outer
        mov ah, 4Ch
        int 21h
