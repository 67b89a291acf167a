' Asc and Chr use the locale's code page, Windows-1252: Chr(128) is the euro sign, Asc of a
' character outside the code page is 63 ("?"). AscB and ChrB work on the bytes of a text (two
' for each character), so a code page character goes through them by its number.
MsgBox AscW(Chr(128))            ' expect: 8364
MsgBox Chr(128) = ChrW(8364)     ' expect: True
MsgBox Asc(ChrW(8364))           ' expect: 128
MsgBox AscW(Chr(156))            ' expect: 339
MsgBox Asc(ChrW(339))            ' expect: 156
MsgBox AscW(Chr(159))            ' expect: 376
MsgBox Asc(ChrW(376))            ' expect: 159
MsgBox AscW(Chr(129))            ' expect: 129
MsgBox Asc(ChrW(129))            ' expect: 129
MsgBox AscW(Chr(233))            ' expect: 233
MsgBox Asc(Chr(233))             ' expect: 233
MsgBox Asc("A")                  ' expect: 65
MsgBox Asc(ChrW(256))            ' expect: 63
MsgBox Asc(ChrW(937))            ' expect: 63
MsgBox Asc(ChrW(128))            ' expect: 63
MsgBox AscB(Chr(128))            ' expect: 172
MsgBox AscB(ChrB(128))           ' expect: 128
MsgBox AscW(Chr(AscB(ChrB(128)))) ' expect: 8364
On Error Resume Next
x = Chr(256)
MsgBox Err.Number                ' expect: 5
Err.Clear
x = ChrB(256)
MsgBox Err.Number                ' expect: 5
