Flag
#d
 1:* black
 r:r #ff0000
 0:  white
:
2
2r
:
1 1r
1 1r
