#pragma once

#include "core/PluginProcessor.h"
#include "gui/update/UpdateChecker.h"
#include "gui/update/UpdateComponent.h"
#include "gui/widgets/StripImageButton.h"

#include <memory>

/** The editor's update notice. When the editor opens, unless the user chose "remind me later" less
    than a day ago, it asks the maker's web server for the latest version; a newer one that the user
    has not skipped is offered in a pop-up with its change log, a skipped one only by a small
    indicator button. The user's choices go to the settings "skip" and "lastUpdateCheck". Nothing
    is asked while no server address is known (the build's, or the setting "updateBaseUrl").

    It covers the whole editor as its last child but takes no clicks itself. Message thread; the
    requests run on the checker's thread. */
class UpdatesNotificationComponent : public juce::Component,
                                     public UpdateChecker::Listener,
                                     public UpdateComponent::Listener
{
public:
    /** The panel over the editor that says the plug-in is up to date; hidden unless asked for. */
    class InfoComponent : public juce::Component
    {
    public:
        InfoComponent();
        ~InfoComponent() override;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        juce::Label label;
    };

    static constexpr const char* versionsPath = "/products/ryx-2/latestversions";
    static constexpr const char* changeLogPath = "/products/ryx-2/changelog";
    static constexpr const char* updatePagePath = "/products/ryx-2/update?version=";
    static constexpr const char* baseUrlKey = "updateBaseUrl";
    static constexpr double secondsBetweenChecks = 86400.0;

    explicit UpdatesNotificationComponent (PluginProcessor& processor);
    ~UpdatesNotificationComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void latestVersionsReceived (UpdateChecker* checker, const juce::String& version,
                                 const juce::Time& releaseDate, const juce::String& betaVersion,
                                 const juce::Time& betaReleaseDate) override;
    void changeLogReceived (UpdateChecker* checker, const juce::String& changeLog) override;
    void updateComponentClosed (UpdateComponent* popup, bool updateNow, bool remindLater, bool skip) override;

    /** The server's address without a trailing "/": the setting "updateBaseUrl" when it holds one,
        else the build's; empty unless it is an http or https address. */
    static juce::String serverAddress (juce::PropertiesFile& settings);

    juce::PropertiesFile* const settings;
    std::unique_ptr<StripImageButton> updateStillAvailableButton;
    juce::File changeLogFile;
    UpdateChecker updateChecker;
    juce::String latestVersion;
    UpdateComponent updateComponent;
    bool showUpdatePopup = false;
    bool reportIfUpToDate = false;
    InfoComponent info;
    const bool isBeta;
    const juce::String ownVersion;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdatesNotificationComponent)
};
