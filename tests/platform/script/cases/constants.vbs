' Constants hold from the start of their scope, wherever they stand; the language's constants.
If False Then Const Hidden = 5
MsgBox Hidden                          ' expect: 5
MsgBox Early                           ' expect: -3
Const Early = -3
Sub UsesLocal()
    MsgBox Local & " " & TypeName(Local)
    If False Then Const Local = "in sub"
End Sub
UsesLocal                              ' expect: in sub String
MsgBox Rnd(0)                          ' expect: 0.01953125
MsgBox Rnd(0) = Rnd(0)                 ' expect: True
MsgBox vbMsgBoxHelpButton & " " & vbMsgBoxSetForeground & " " & vbMsgBoxRight & " " & vbMsgBoxRtlReading ' expect: 16384 65536 524288 1048576
MsgBox vbUseSystem & vbFirstFourDays & vbFirstFullWeek & vbDatabaseCompare & vbDecimal ' expect: 023214
MsgBox TypeName(vbBlack) & " " & TypeName(vbRed) & " " & TypeName(vbWhite) ' expect: Long Long Long
