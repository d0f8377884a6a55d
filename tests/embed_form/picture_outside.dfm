object Form1: TTestForm
  Caption = 'Prova'
  object Image1: TImage
    Width = 10
    Height = 10
    Picture.Data = @TGIFImage('../left.gif')
  end
end
