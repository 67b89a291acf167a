' A literal keeps its type in a comparison and the other operand is converted to it, whichever
' side the literal stands on; two values that are not literals follow the documented rule (a
' number is less than any text). Select Case compares the same way.
n = 5 : s = "5"
MsgBox n = "5"                   ' expect: True
MsgBox "5" = n                   ' expect: True
MsgBox s = 5                     ' expect: True
MsgBox 5 = s                     ' expect: True
MsgBox "True" = True             ' expect: True
MsgBox True = "True"             ' expect: True
MsgBox n <> "5"                  ' expect: False
MsgBox s <> 5                    ' expect: False
MsgBox n = "6"                   ' expect: False
MsgBox s = 6                     ' expect: False
' Converted to text, compared as texts: "5" is after "10".
MsgBox n < "10"                  ' expect: False
' Converted to a number: 5 is below 10.
MsgBox s < 10                    ' expect: True
MsgBox s = (5)                   ' expect: True
m = -5
MsgBox m = "-5"                  ' expect: True
MsgBox "-5" = m                  ' expect: True
MsgBox 10 = "10"                 ' expect: True
' Not literals: a number is less than a text.
MsgBox n = s                     ' expect: False
MsgBox n < s                     ' expect: True
MsgBox s > n                     ' expect: True
' Booleans and dates.
b = True : t = "True"
MsgBox b = "True"                ' expect: True
MsgBox t = True                  ' expect: True
MsgBox t = False                 ' expect: False
MsgBox b = t                     ' expect: False
d = #3/4/2024# : ds = "3/4/2024"
MsgBox d = "3/4/2024"            ' expect: True
MsgBox ds = #3/4/2024#           ' expect: True
MsgBox ds < #3/5/2024#           ' expect: True
' A text that is no number stays greater than the number.
a = "abc"
MsgBox a = 5                     ' expect: False
MsgBox a > 5                     ' expect: True
' Select Case.
Select Case n
Case "5": MsgBox "text case"     ' expect: text case
Case Else: MsgBox "no text case"
End Select
Select Case s
Case 5: MsgBox "number case"     ' expect: number case
Case Else: MsgBox "no number case"
End Select
Select Case "5"
Case n: MsgBox "literal subject" ' expect: literal subject
Case Else: MsgBox "no literal subject"
End Select
Select Case n
Case s: MsgBox "same"
Case Else: MsgBox "different"    ' expect: different
End Select
Select Case s
Case 1, 5, 9: MsgBox "in list"   ' expect: in list
Case Else: MsgBox "not in list"
End Select
Select Case True
Case n < "6": MsgBox "below"     ' expect: below
Case Else: MsgBox "not below"
End Select
Select Case t
Case True: MsgBox "boolean case" ' expect: boolean case
Case Else: MsgBox "no boolean case"
End Select
