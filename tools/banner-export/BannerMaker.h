#pragma once
// Makes a banner the way a user does with the New command, then changes
// its animation settings through the main window's controls. Shared by the
// banner-export utility, the builder's tests and the export benchmark.
// Needs a QApplication; no window is shown.

#include "BannerOptions.h"
#include "BuiltFrames.h"

#include "animation/AnimationBuilder.h"
#include "common/ScriptedDialogService.h"
#include "document/BannerTypes.h"
#include "document/ItemStrings.h"
#include "editor/BbForm.h"
#include "editor/LoadForm.h"
#include "editor/Mainform.h"
#include "editor/NewForm.h"
#include "editor/Preview.h"
#include "editor/ResizeImageItemForm.h"
#include "editor/Startup.h"
#include "editor/TexForm.h"
#include "platform/system/Registry.h"
#include "ui/Dialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace qv::bannermaker {

// The program's windows that edit a banner, over a private registry and
// scripted dialogs, for the lifetime of the object.
class TBannerSession {
public:
    TBannerSession()
    {
        if (!FDir.isValid())
            throw std::runtime_error("no temporary folder");
        SetRegistryFileName(FDir.filePath(QStringLiteral("registry.ini")));
        auto service = std::make_unique<TScriptedDialogService>();
        Dialogs = service.get();
        FScope = std::make_unique<TDialogServiceScope>(std::move(service));
        Mainform = new TMainform;
        ResizeImageItemForm = new TResizeImageItemForm;
        Texform = new TTexform;
        Loadform = new TLoadform;
        Preview = new TPreview;
        bbform = new Tbbform;
        NewForm = new TNewForm;
    }
    ~TBannerSession()
    {
        FreeProgramWindows();
        FScope.reset();
        SetRegistryFileName(QString());
    }
    TBannerSession(const TBannerSession&) = delete;
    TBannerSession& operator=(const TBannerSession&) = delete;

    TMainform& Form() { return *Mainform; }

    // New banner through the new-banner dialog, then the options.
    void NewBanner(const TBannerOptions& o)
    {
        OpenNewBanner(o);
        Apply(o);
    }

    // New banner of the options' name, composition and size through the
    // new-banner dialog, as the New command makes it (the rest of the
    // options is left to Apply).
    void OpenNewBanner(const TBannerOptions& o)
    {
        NewForm->Bnedit->SetText(o.Name);
        NewForm->Models->SetItemIndex(o.Composition - 1);
        NewForm->formatcombo->SetItemIndex(o.Format);
        NewForm->formatcomboSelect(NewForm->formatcombo);
        if (o.Format == 4) {
            NewForm->bannerwidth->SetValue(o.Width);
            NewForm->bannerheight->SetValue(o.Height);
        }
        Dialogs->AnswerModal(mrOk);
        // The banner open before is dropped without saving.
        if (Mainform->Modified())
            Dialogs->AnswerMessage(mrNo);
        Mainform->TbnewClick(Mainform->Tbnew);
        // New leaves the banner it made unmodified.
        if (Mainform->Tag() != o.Composition || Mainform->Modified())
            throw std::runtime_error("the new banner was not made");
    }

    // Animation settings, texts, pictures and background of the open banner.
    void Apply(const TBannerOptions& o)
    {
        TMainform& m = *Mainform;
        const int alternatingRow = m.Tag() == cnOneText ? 0 : 1;
        if (!o.Lines.isEmpty() && alternatingRow < m.tlv.Count())
            m.tlv[alternatingRow].Caption = JoinItemLines(o.Lines);
        if (o.Text1 && m.Tag() != cnOneText && m.tlv.Count() > 0)
            m.tlv[0].Caption = *o.Text1;
        if (m.Tag() == cnTextsImages)
            AddPictures(o.Pictures);
        if (o.Pattern >= 0) {
            TTexform* dialog = Texform;
            const int item = o.Pattern;
            Dialogs->AnswerModal([dialog, item](QDialog*) {
                dialog->list->SetItemIndex(item);
                dialog->listClick(dialog->list);
                return int(mrOk);
            });
            m.Button3Click(m.Button3);
        }
        m.IntroEffect = o.Intro;
        for (int k = 1; k <= 3; ++k)
            m.AlternationEffects[k] = o.Alternations[static_cast<size_t>(k - 1)];
        m.three->SetChecked(o.Three);
        m.effectcombo->SetItemIndex(o.Transition);
        m.Slider->SetPosition(o.Speed);
        if (o.Loops > 0) {
            m.noforever->SetChecked(true);
            m.loops->SetValue(o.Loops);
        } else {
            m.forever->SetChecked(true);
        }
        m.RedrawBanner(false);
    }

    TScriptedDialogService* Dialogs = nullptr;

private:
    // Picture items 2 to n: copies of the placeholder picture spread over
    // the banner (the defaults make picture 1).
    void AddPictures(int count)
    {
        TMainform& m = *Mainform;
        for (int k = m.ilv.Count() + 1; k <= std::min(count, MaxPictureItems); ++k) {
            m.ilv.Add().SubItems = ExtraPictureRow(k, m.FBannerWidth, m.FBannerHeight);
            m.images->Add(QStringLiteral("Image #%1").arg(k));
        }
    }

    QTemporaryDir FDir;
    std::unique_ptr<TDialogServiceScope> FScope;
};

}  // namespace qv::bannermaker
