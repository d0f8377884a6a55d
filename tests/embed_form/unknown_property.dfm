object Form1: TTestForm
  Caption = 'Prova'
  object Label1: TLabel
    Left = 1
    Colour = clRed
  end
end
