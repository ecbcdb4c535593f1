#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "gui/update/UrlLauncher.h"
#include "gui/widgets/StripImageButton.h"

#include <functional>

/** The update pop-up: the skin's picture with the change log over it and three buttons, skip this
    version, remind me later and update now; the last opens the update page in the browser, and
    an alert says so, with the address, when no browser could open it. Each button hides the
    pop-up and tells the listeners which one it was. The words are part of the skin's pictures.
    Message thread. */
class UpdateComponent : public juce::Component, public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Exactly one of the three is true. */
        virtual void updateComponentClosed (UpdateComponent* popup, bool updateNow, bool remindLater,
                                            bool skip) = 0;
    };

    UpdateComponent();
    ~UpdateComponent() override;

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }
    void setUpdateUrl (const juce::String& address) { updateUrl = juce::URL (address); }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::Array<Listener*> listeners;
    juce::URL updateUrl;
    ImageBasedComponent background{"updatePopupBackground"};
    juce::TextEditor changeLogText;
    StripImageButton skipButton{"skipUpdateButton"};
    StripImageButton remindButton{"remindUpdateLaterButton"};
    StripImageButton updateButton{"updateNowButton"};

    /** Opens the update page and answers on the message thread; the system browser unless
        replaced. */
    std::function<void (const juce::URL&, UrlLauncher::Answer)> openPage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateComponent)
};
