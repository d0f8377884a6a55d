// Each back end compiles this file against its own classes (vcl/qt, vcl/web):
// both provide the toolkit's one interface (Controls.h), so a change to a class
// that window code could notice fails that back end's build.
#include "Controls.h"
#include "TApplication.h"
#include "TBevel.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"

static_assert(vcl::Edit<TEdit>);
static_assert(vcl::Label<TLabel>);
static_assert(vcl::Button<TButton>);
static_assert(vcl::Part<TImage>);
static_assert(vcl::Part<TBevel>);
static_assert(vcl::Form<TForm>);
static_assert(vcl::Application<TApplication, TForm>);
