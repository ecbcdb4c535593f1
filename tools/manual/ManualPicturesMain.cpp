// The manual's pictures for the typesetter: each named PNG (drawn by the snapshot tool) becomes a
// one-page PDF, and "pictures.tr" tells the manual where they lie and their sizes in pixels.
//
//   ryx_manual_pictures --from <folder of PNGs> --out <folder> <name> [<name> ...]
#include "PdfPicture.h"

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "ryx_manual_pictures: " << message << std::endl;
    return 1;
}

juce::String option (const juce::StringArray& args, const juce::String& name)
{
    const auto at = args.indexOf (name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : juce::String();
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args, names;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i].startsWith ("--"))
            ++i; // an option and its value
        else
            names.add (args[i]);
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto from = cwd.getChildFile (option (args, "--from"));
    const auto out = cwd.getChildFile (option (args, "--out"));
    if (option (args, "--from").isEmpty() || option (args, "--out").isEmpty() || names.isEmpty())
        return fail ("usage: ryx_manual_pictures --from <folder> --out <folder> <name>...");
    if (!out.createDirectory())
        return fail ("cannot make " + out.getFullPathName());

    // groff reads these: the folder as a string, each size as two number registers.
    juce::String sizes = ".ds pic-dir " + out.getFullPathName() + "\n";
    for (const auto& name : names)
    {
        const auto png = from.getChildFile (name + ".png");
        const auto image = juce::ImageFileFormat::loadFrom (png);
        if (!image.isValid())
            return fail ("cannot read " + png.getFullPathName());
        if (!PdfPicture::write (image, out.getChildFile (name + ".pdf")))
            return fail ("cannot write " + out.getChildFile (name + ".pdf").getFullPathName());
        sizes << ".nr pic-w-" << name << " " << image.getWidth() << "\n"
              << ".nr pic-h-" << name << " " << image.getHeight() << "\n";
    }
    if (!out.getChildFile ("pictures.tr").replaceWithText (sizes, false, false, "\n"))
        return fail ("cannot write pictures.tr");
    std::cout << names.size() << " pictures in " << out.getFullPathName() << std::endl;
    return 0;
}
