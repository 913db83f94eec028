Fla'
#d
 1:* black
 r:r  white
:
2
2r
:
1 1r
1 1r
