object Form1: TMismatch
  Caption = 'Prova'
  object Label1: TLabel
    Caption = 'Uno'
  end
  object Button1: TButton
    Width = 75
    Height = 25
    Caption = 'Premi'
    OnClick = Button1Click
  end
end
