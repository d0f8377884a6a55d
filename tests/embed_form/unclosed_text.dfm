object Form1: TTestForm
  Caption = 'Prova'
  object Label1: TLabel
    Caption = 'open
  end
end
