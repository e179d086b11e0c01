#pragma once

#include <functional>
#include <vector>

namespace kivora {

class Form;

// Knows which forms are loaded; a program ends when its last form is unloaded.
class FormRegistry {
public:
    using Action = std::function<void()>;

    static void formLoaded(Form *form);
    static void formUnloaded(Form *form);
    static std::vector<Form *> loadedForms();
    // What happens when the last form goes; by default the application quits.
    static void setLastFormUnloadedAction(Action action);
};

}  // namespace kivora
