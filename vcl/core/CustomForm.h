#pragma once
// What every form has whatever draws it: its class name, its handlers, and its
// parts by name once its description has been read.

#include "FormModel.h"
#include "System.h"

#include <map>
#include <string>
#include <string_view>

class TControl : public TObject {
public:
    virtual std::string_view ClassName() const = 0;
};

class TCustomForm : public TControl {
public:
    // The form's handler of the given name, for binding events; empty if none.
    virtual TNotifyEvent MethodAddress(std::string_view name);

    // Reads the description into this form: checks it, binds its handlers, and
    // has the back end build the parts. Throws FormError.
    void ReadDescription(std::string_view description, std::string_view sourceName);
    // The same, of a description read already (as the build compiles one in).
    void ReadDescription(FormSpec spec);

    // Points field at the part of the given name, or throws FormError naming it
    // and the class expected.
    template <class T>
    void Bind(T*& field, std::string_view name)
    {
        TControl* part = FindPart(name);
        field = dynamic_cast<T*>(part);
        if (!field)
            failBinding(name, T::Class, part);
    }

    // The part of the given name; null if there is none.
    TControl* FindPart(std::string_view name) const;

protected:
    // Builds the parts the description gives; calls AddPart for each.
    virtual void Build(const FormSpec& spec) = 0;
    void AddPart(const std::string& name, TControl* part);

private:
    [[noreturn]] void failBinding(std::string_view name, std::string_view expected, const TControl* found) const;

    std::map<std::string, TControl*, std::less<>> parts_;
};
