#pragma once

// A handler method of a form, bound by the design's generated code to the member function of the
// name the design gives, so that a name the form lacks fails the build.
template <class... TArguments> class TMethod {
public:
    TMethod() = default;
    // The handler is a template argument, so that a function of its own calls it directly and no
    // pointer to it is ever taken.
    template <auto Handler, class TForm> static TMethod Of(TForm* Form)
    {
        return TMethod(Form, [](void* Object, float, TArguments... Arguments) {
            (static_cast<TForm*>(Object)->*Handler)(Arguments...);
        });
    }

    explicit operator bool() const { return FCall != nullptr; }
    void operator()(TArguments... Arguments) const { FCall(FForm, {}, Arguments...); }

private:
    // The unused float gives the handlers' calls a signature that no other function of the program
    // has: the web build's analysis of what can wait for a box (scripts/asyncifylist.py) tells an
    // indirect call's targets by their signature alone.
    using TCall = void (*)(void* Form, float, TArguments... Arguments);

    TMethod(void* Form, TCall Call)
        : FForm(Form)
        , FCall(Call)
    {
    }

    void* FForm = nullptr;
    TCall FCall = nullptr;
};
