#pragma once
// The toolkit's interface, declared once: what a program's window code (its
// entry, its form's handlers) may use of the classes every back end provides.
// Each back end checks its classes against it as it is built
// (vcl/BackEndInterface.cpp), so that code that compiles with one compiles with
// the other.

#include "CustomForm.h"

#include <concepts>
#include <string_view>

namespace vcl {

// A part a form's description can make, known by its class name.
template <class T>
concept Part = std::derived_from<T, TControl> && requires
{
    {
        T::Class
        } -> std::convertible_to<std::string_view>;
};

template <class T>
concept Captioned = requires(T& part, const T& shown, const String& text)
{
    {
        shown.Caption()
        } -> std::convertible_to<String>;
    part.setCaption(text);
};

template <class T>
concept Edit = Part<T> && requires(T& box, const T& shown, const String& text)
{
    {
        shown.Text()
        } -> std::convertible_to<String>;
    box.setText(text);
};

template <class T>
concept Label = Part<T> && Captioned<T>;

template <class T>
concept Button = Part<T> && Captioned<T> && requires(T& button)
{
    {
        button.OnClick
        } -> std::convertible_to<TNotifyEvent>;
};

template <class T>
concept Form = std::derived_from<T, TCustomForm> && Captioned<T> && requires(T& form)
{
    form.Show();
    form.Close();
};

// An application that makes forms of class F and runs them.
template <class T, class F>
concept Application = requires(T& application, const String& title, F*& form)
{
    application.Initialize();
    application.setTitle(title);
    application.CreateForm(form);
    {
        application.Run()
        } -> std::same_as<int>;
    {
        application.MainForm()
        } -> std::convertible_to<TCustomForm*>;
};

} // namespace vcl
