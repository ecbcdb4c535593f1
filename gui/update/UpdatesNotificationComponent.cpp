/*
 * Decides, from the settings and its UpdateChecker's answers, whether to show the update pop-up,
 * only the indicator button, or the up-to-date panel. The constructor resolves the server, gives
 * the checker and the pop-up their addresses, and may request the versions. latestVersionsReceived
 * picks the version to offer and asks for the matching change log. changeLogReceived fills the
 * pop-up and shows it only when showUpdatePopup was set, and closing the pop-up records skip or
 * remind-later in the settings.
 */
#include "gui/update/UpdatesNotificationComponent.h"

#include "core/DataFolders.h"
#include "gui/update/VersionNumber.h"

#ifndef RYX_UPDATE_BASE_URL
// Without a build definition, the setting "updateBaseUrl" is the only source of a server address.
#define RYX_UPDATE_BASE_URL ""
#endif

namespace
{
constexpr const char* upToDateText = "You are running the latest version!";
// This is the label's font height as a share of the panel height: a panel 600 high gets 21.
constexpr float infoFontShare = 0.035f;
} // namespace

UpdatesNotificationComponent::InfoComponent::InfoComponent()
{
    label.setText (upToDateText, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (label);
    // Clicks pass through the label to the panel, whose mouseDown hides it.
    label.setInterceptsMouseClicks (false, false);
}

UpdatesNotificationComponent::InfoComponent::~InfoComponent() = default;

void UpdatesNotificationComponent::InfoComponent::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}

void UpdatesNotificationComponent::InfoComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.9f));
}

void UpdatesNotificationComponent::InfoComponent::resized()
{
    label.setBounds (getLocalBounds());
    label.getProperties().set ("fontHeight", juce::roundToInt ((float) getHeight() * infoFontShare));
}

//==================================================================================================
UpdatesNotificationComponent::UpdatesNotificationComponent (PluginProcessor& processor)
    : settings (&processor.getSettingsFile()),
      changeLogFile (getUserAppSupportFolder (DataFolderNames::company, DataFolderNames::product)
                         .getChildFile ("./changelog")),
      updateChecker (changeLogFile), isBeta (processor.isBetaVersion()),
      ownVersion (processor.getVersionString())
{
    setName ("whatever");
    updateComponent.setName ("whatever2");

    // The indicator starts hidden; it appears for a skipped newer version, or after the pop-up
    // closes without update now.
    updateStillAvailableButton = std::make_unique<StripImageButton> ("updateStillAvailableButton");
    addChildComponent (*updateStillAvailableButton);

    // This is empty when neither the setting nor the build gives an http or https address; the
    // checker then keeps empty addresses, and its requests deliver nothing.
    const auto server = serverAddress (*settings);
    if (server.isNotEmpty())
    {
        updateChecker.latestVersionsUrl = juce::URL (server + versionsPath);
        updateChecker.changeLogUrl = juce::URL (server + changeLogPath);
    }
    updateChecker.addListener (this);

    addChildComponent (updateComponent);
    if (server.isNotEmpty())
        updateComponent.setUpdateUrl (server + updatePagePath + juce::URL::addEscapeChars (ownVersion, true));
    updateComponent.addListener (this);

    addChildComponent (info);
    // The component covers the whole editor, so it passes clicks on to what lies beneath, while
    // its children still take theirs.
    setInterceptsMouseClicks (false, true);

    // Once a day at most after "remind me later"; without a server there is nobody to ask.
    const auto last = settings->getValue ("lastUpdateCheck").trim().getLargeIntValue();
    // A missing or non-numeric setting reads as 0, so the check runs; a reminder set 10 hours
    // earlier gives 36000 s, below 86400, so nothing is asked.
    const auto now = juce::Time::currentTimeMillis();
    if (server.isNotEmpty() && (double) (now - last) * 0.001 > secondsBetweenChecks)
    {
        // Cleared for this automatic check: an up-to-date answer then shows nothing, and a skipped
        // version stays skipped.
        reportIfUpToDate = false;
        updateChecker.requestLatestVersions();
    }
}

UpdatesNotificationComponent::~UpdatesNotificationComponent()
{
    // The checker's own destructor then stops its thread and drops any pending delivery.
    updateChecker.removeListener (this);
    updateComponent.removeListener (this);
}

juce::String UpdatesNotificationComponent::serverAddress (juce::PropertiesFile& s)
{
    auto address = s.getValue (baseUrlKey).trim();
    if (address.isEmpty())
        address = RYX_UPDATE_BASE_URL;
    // Trailing slashes are removed so that the paths, which begin with '/', join without a doubled
    // slash.
    while (address.endsWithChar ('/'))
        address = address.dropLastCharacters (1);

    const juce::URL url (address);
    const auto scheme = url.getScheme();
    // An address with the right scheme but no host is rejected too.
    if ((scheme != "https" && scheme != "http") || url.getDomain().isEmpty())
        return {};
    return address;
}

void UpdatesNotificationComponent::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The pop-up takes the middle 60% of each side: an editor of 1000 by 700 gives (200, 140, 600,
    // 420).
    updateComponent.setBounds ((int) (0.2f * w), (int) (0.2f * h), (int) (0.6f * w), (int) (0.6f * h));
    info.setBounds (getLocalBounds());
}

void UpdatesNotificationComponent::latestVersionsReceived (UpdateChecker*, const juce::String& version,
                                                           const juce::Time&, const juce::String& betaVersion,
                                                           const juce::Time&)
{
    // A beta is offered only to a beta build, and only when it is not older than the release: own
    // 2.1.0b3, release 2.0.5, beta 2.1.0b4 offers the beta.
    const bool offerBeta =
        isBeta && betaVersion.isNotEmpty() && !VersionNumber::isOlder (betaVersion, version);
    latestVersion = offerBeta ? betaVersion : version;

    // An own version equal to or newer than the offered one counts as up to date; the panel
    // appears only when reportIfUpToDate is set, and then only once.
    if (!VersionNumber::isOlder (ownVersion, latestVersion))
    {
        if (reportIfUpToDate)
        {
            reportIfUpToDate = false;
            info.toFront (false);
            info.setVisible (true);
        }
        return;
    }

    // Setting reportIfUpToDate overrides a skip, so the pop-up is offered anyway.
    const bool skipped = settings->getValue ("skip") == latestVersion && !reportIfUpToDate;
    if (!skipped)
    {
        // The pop-up itself appears only when the change log arrives in changeLogReceived.
        showUpdatePopup = true;
        if (offerBeta)
            updateChecker.requestBetaChangeLog();
        else
            updateChecker.requestChangeLog();
        return;
    }

    // For a skipped version the change log is still loaded, but showUpdatePopup keeps the pop-up
    // hidden; the release log comes from the cached file and is delivered at once, while the beta
    // log has no file and is fetched.
    showUpdatePopup = false;
    if (offerBeta)
    {
        updateChecker.requestBetaChangeLog();
    }
    else
    {
        updateChecker.changeLog =
            changeLogFile.existsAsFile() ? changeLogFile.loadFileAsString() : juce::String();
        updateChecker.announceChangeLog();
    }
    updateStillAvailableButton->setVisible (true);
}

void UpdatesNotificationComponent::changeLogReceived (UpdateChecker*, const juce::String& changeLog)
{
    updateComponent.changeLogText.setText (changeLog, false);
    // When showUpdatePopup is false, this also hides a pop-up that is still open.
    updateComponent.setVisible (showUpdatePopup);
}

void UpdatesNotificationComponent::updateComponentClosed (UpdateComponent*, bool updateNow, bool remindLater,
                                                          bool skip)
{
    // Any choice but update now leaves the indicator showing; remind-later stores milliseconds as
    // text, which the constructor reads back.
    updateStillAvailableButton->setVisible (!updateNow);
    if (skip)
        settings->setValue ("skip", latestVersion);
    else if (remindLater)
        settings->setValue ("lastUpdateCheck", juce::String (juce::Time::currentTimeMillis()));
}
