' Built-in functions check their arguments and keep result types as the language does.
Dim never()
n = 0
For Each e In never : n = n + 1 : Next
MsgBox "iterations " & n               ' expect: iterations 0
MsgBox IsNumeric(Nothing)              ' expect: False
MsgBox IsNumeric(Bag)                  ' expect: True
MsgBox CByte(True) & " " & CByte(False) ' expect: 255 0
MsgBox CBool("#TRUE#") & " " & CBool("#false#") ' expect: True False
If "#TRUE#" Then MsgBox "taken"        ' expect: taken
If "#FALSE#" Then MsgBox "wrong" Else MsgBox "not taken" ' expect: not taken
MsgBox CSng(0.001 * 0.001) = 0.000001  ' expect: True
MsgBox CSng(1.5) < 1E+300              ' expect: True
MsgBox TypeName(Round(True)) & " " & Round(True) ' expect: Boolean True
MsgBox TypeName(Abs(CCur(-2.5))) & " " & Abs(CCur(-2.5)) ' expect: Currency 2.5
MsgBox TypeName(Fix(CCur(-2.5))) & " " & Fix(CCur(-2.5)) ' expect: Currency -2
MsgBox TypeName(Int(CCur(-2.5))) & " " & Int(CCur(-2.5)) ' expect: Currency -3
On Error Resume Next
x = InStrRev(Null, "a")
MsgBox "InStrRev " & Err.Number        ' expect: InStrRev 94
Err.Clear
x = Replace(Null, "a", "b")
MsgBox "Replace " & Err.Number         ' expect: Replace 94
Err.Clear
x = Split(Null)
MsgBox "Split " & Err.Number           ' expect: Split 94
Err.Clear
x = Sgn(Null)
MsgBox "Sgn " & Err.Number             ' expect: Sgn 94
Err.Clear
x = FormatNumber(Null)
MsgBox "FormatNumber " & Err.Number    ' expect: FormatNumber 13
Err.Clear
MsgBox IsNull(DateAdd("d", 1, Null)) & " " & Err.Number ' expect: True 0
x = InStr(1, "abc", "B", 2)
MsgBox "InStr " & Err.Number           ' expect: InStr 5
Err.Clear
x = StrComp("a", "A", 3)
MsgBox "StrComp " & Err.Number         ' expect: StrComp 5
Err.Clear
x = Replace("abc", "b", "x", 1, -1, -1)
MsgBox "Replace " & Err.Number         ' expect: Replace 5
Err.Clear
MsgBox InStr(1, "abc", "B", vbTextCompare) & " " & Err.Number ' expect: 2 0
