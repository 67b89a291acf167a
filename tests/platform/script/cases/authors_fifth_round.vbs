' What page authors met in the fifth round, against the language's reference.
' A statement may follow a procedure's header on its line, its End too; also for procedures
' defined inside a block that never runs (they are defined with the text).
Sub OneLine() MsgBox "one line" End Sub
Function Seven() Seven = 7 End Function
Sub Later() MsgBox "header line"
    MsgBox "next line"
End Sub
If False Then
    Sub testsub_one_line() x = true End Sub
    Function testfunc_one_line() testfunc_one_line = true End Function
End If
OneLine                                                            ' expect: one line
MsgBox Seven()                                                     ' expect: 7
Later
' expect: header line
' expect: next line
Call testsub_one_line
MsgBox testfunc_one_line()                                         ' expect: True
' Array takes any number of values: 128 and more too.
a = Array(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199)
MsgBox UBound(a) & " " & a(127) & " " & a(128) & " " & a(199)      ' expect: 199 127 128 199
' Arrays nest in arrays to any depth, as a list of nodes does.
l = Empty
For i = 1 To 500 : l = Array(i, l) : Next
kept = l
n = 0 : s = 0
Do While IsArray(l) : n = n + 1 : s = s + l(0) : l = l(1) : Loop
MsgBox n & " " & s & " " & kept(0) & " " & kept(1)(1)(0)           ' expect: 500 125250 500 498
' A constant may be Nothing: an object constant that refers to no object.
Const NO = Nothing
MsgBox TypeName(NO) & " " & (NO Is Nothing) & " " & VarType(NO)    ' expect: Nothing True 9
Set o = NO
MsgBox TypeName(o)                                                 ' expect: Nothing
Sub LocalNothing()
    Const NONE = Nothing
    MsgBox TypeName(NONE)
End Sub
LocalNothing                                                       ' expect: Nothing
' Text comparison is alphabetical: an accented letter sorts with its base letter, case ignored;
' the unaccented letter before the accented one, and what the code page lacks after z.
MsgBox StrComp("éclair", "zebra", vbTextCompare) & " " & StrComp("éclair", "zebra", vbBinaryCompare)   ' expect: -1 1
MsgBox StrComp("éclair", "eclair", 1) & " " & StrComp("ÉCLAIR", "éclair", 1) & " " & StrComp("b", "Banana", 1)   ' expect: 1 0 -1
MsgBox StrComp(ChrW(937) & "mega", ChrW(969) & "MEGA", 1) & " " & StrComp(ChrW(937), "zebra", 1) & " " & StrComp("Œuvre", "oeuvre", 1)   ' expect: 0 1 1
words = Array("zebra", "Émile", "Banana", "éclair", "b")
For i = 0 To UBound(words) - 1
    For j = i + 1 To UBound(words)
        If StrComp(words(i), words(j), vbTextCompare) > 0 Then t = words(i) : words(i) = words(j) : words(j) = t
    Next
Next
MsgBox Join(words, ", ")                                           ' expect: b, Banana, éclair, Émile, zebra
' InStr, Replace and Filter find a text whatever its case, its accents as written.
MsgBox InStr(1, "Crème BRÛLÉE", "brûlée", vbTextCompare) & " " & InStr(1, "Emile Émile", "é", vbTextCompare) & " " & InStrRev("Émile émile", "É", -1, 1)   ' expect: 7 7 7
MsgBox Replace("Émile et émile", "émile", "Zoé", 1, -1, vbTextCompare)   ' expect: Zoé et Zoé
MsgBox Join(Filter(Array("éclair", "Éclat", "eclipse", "ÉCLAIRE"), "écl", True, vbTextCompare), "|")   ' expect: éclair|Éclat|ÉCLAIRE
