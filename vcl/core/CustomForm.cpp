/*
 * Reads a description into a form and keeps the form's parts by name. ReadDescription parses the
 * text, or takes a FormSpec already read, checks its class against ClassName, and resolves each
 * button's OnClick through the virtual MethodAddress. It then clears the part map and passes the
 * spec to the back end's Build, which refills the map through AddPart. Bind later finds parts
 * through FindPart.
 */
#include "CustomForm.h"

TNotifyEvent TCustomForm::MethodAddress(std::string_view)
{
    return {};
}

void TCustomForm::ReadDescription(std::string_view description, std::string_view sourceName)
{
    ReadDescription(readFormSpec(description, sourceName));
}

void TCustomForm::ReadDescription(FormSpec spec)
{
    const std::string& sourceName = spec.source;
    // A description of another class is refused before any handler is bound or any part is built.
    if (spec.className != ClassName())
        throw FormError(sourceName + ":" + std::to_string(spec.line) + ": the description is of a " + spec.className +
                        ", but the form is a " + std::string(ClassName()));
    for (ControlSpec& control : spec.controls) {
        auto* button = std::get_if<ButtonSpec>(&control.kind);
        if (!button || button->onClick.empty())
            continue;
        button->onClickHandler = MethodAddress(button->onClick);
        if (!button->onClickHandler)
            throw control.propertyError(
                sourceName, "OnClick",
                FormError(std::string(ClassName()) + " has no handler '" + button->onClick + "'"));
    }
    // This runs only after every handler has bound, so a description refused above leaves the
    // earlier parts in place.
    parts_.clear();
    Build(spec);
}

TControl* TCustomForm::FindPart(std::string_view name) const
{
    const auto found = parts_.find(name);
    return found == parts_.end() ? nullptr : found->second;
}

void TCustomForm::AddPart(const std::string& name, TControl* part)
{
    parts_[name] = part;
}

void TCustomForm::failBinding(std::string_view name, std::string_view expected, const TControl* found) const
{
    std::string message = std::string(ClassName()) + ": ";
    // found is a part under that name but of the wrong class; null means no part has that name.
    if (found)
        message += "'" + std::string(name) + "' is a " + std::string(found->ClassName()) + ", expected a " +
                   std::string(expected);
    else
        message += "the description has no " + std::string(expected) + " named '" + std::string(name) + "'";
    throw FormError(message);
}
