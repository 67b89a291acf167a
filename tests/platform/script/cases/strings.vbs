' Text functions.
MsgBox Len("hello")                  ' expect: 5
MsgBox Left("hello", 2)              ' expect: he
MsgBox Right("hello", 3)             ' expect: llo
MsgBox Mid("hello", 2, 3)            ' expect: ell
MsgBox Mid("hello", 3)               ' expect: llo
MsgBox InStr("hello", "l")           ' expect: 3
MsgBox InStr(4, "hello", "l")        ' expect: 4
MsgBox InStr(1, "HELLO", "l", 1)     ' expect: 3
MsgBox InStr("hello", "z")           ' expect: 0
MsgBox InStrRev("hello", "l")        ' expect: 4
MsgBox UCase("abc") & LCase("DEF")   ' expect: ABCdef
MsgBox "[" & Trim("  x  ") & "]"     ' expect: [x]
MsgBox "[" & LTrim("  x ") & "]"     ' expect: [x ]
MsgBox "[" & Space(3) & "]"          ' expect: [   ]
MsgBox String(3, "ab")               ' expect: aaa
MsgBox Replace("a.b.c", ".", "-")    ' expect: a-b-c
MsgBox Replace("aAa", "a", "x", 1, -1, 1) ' expect: xxx
MsgBox StrComp("a", "B")             ' expect: 1
MsgBox StrComp("a", "B", 1)          ' expect: -1
MsgBox StrReverse("abc")             ' expect: cba
MsgBox Asc("A")                      ' expect: 65
MsgBox Chr(66)                       ' expect: B
MsgBox ChrW(8364) = ChrW(&H20AC)     ' expect: True
MsgBox AscW(ChrW(8364))              ' expect: 8364
MsgBox Len(vbCrLf)                   ' expect: 2
MsgBox Join(Split("a b c"), "+")     ' expect: a+b+c
MsgBox FormatNumber(1234.5)          ' expect: 1,234.50
MsgBox FormatNumber(-0.5, 1)         ' expect: -0.5
MsgBox InputBox("name?", "t", "Bob") ' expect: Bob!
' Case beyond Latin-1: Greek, Cyrillic and Latin Extended letters change case; ß and signs do not.
MsgBox LCase("ΣΑΣ Ж Ł") & " " & UCase("σας ж ł ß €") & " " & StrComp("жук", "ЖУК", vbTextCompare) & InStr(1, "аБв", "б", 1) ' expect: σασ ж ł ΣΑΣ Ж Ł ß € 02
