/*
 * A test helper that checks a window the caller has already shown, with its events processed,
 * because visibility, sizes and positions are read from the live widgets. VisibleControls picks
 * the widgets a user reads or uses. ExpectControlsLaidOut then maps each one into window
 * coordinates. It checks that the control lies inside the window and that its text fits, with a
 * measuring rule for each kind of control. Last, it checks that no two unrelated controls overlap.
 * Caption removes mnemonic ampersands before any text is measured.
 */
#pragma once
// Checks of a laid-out window (shown, events processed): every visible
// control lies inside the window, shows its whole caption and covers no
// other control.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::test {

// Names a control in failure messages by its object name, or by its class name when no object name
// is set.
inline std::string ControlName(const QWidget* w)
{
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString());
}

// The controls a user reads or uses; the parts of compound controls (the
// line edit of a spin box or combo box, an item view's viewport) are left
// to their owner.
inline std::vector<QWidget*> VisibleControls(QWidget* window)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisible is false when any ancestor is hidden, so controls on a hidden page are not
        // checked.
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        QWidget* parent = w->parentWidget();
        // Skips the inner widgets of compound controls, including widgets two levels under an item
        // view, such as the children of its viewport.
        if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent) ||
            qobject_cast<QAbstractItemView*>(parent) || (parent && qobject_cast<QAbstractItemView*>(parent->parentWidget())))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        // A label counts only when it has text or a pixmap. Plain container widgets never qualify.
        if ((label && (!label->text().isEmpty() || !label->pixmap().isNull())) || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractItemView*>(w) || qobject_cast<QSlider*>(w))
            controls.push_back(w);
    }
    return controls;
}

// Returns the caption as drawn: each single ampersand is dropped and each doubled one becomes a
// literal ampersand, so "&Fermer" gives "Fermer" and "A && B" gives "A & B".
inline QString Caption(const QString& text)
{
    QString s = text;
    // Doubled ampersands are first parked as \x01. Otherwise the remove() on the next line would
    // delete both of them.
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s;
}

inline void ExpectControlsLaidOut(QWidget* window)
{
    SCOPED_TRACE(ControlName(window));
    const std::vector<QWidget*> controls = VisibleControls(window);
    EXPECT_FALSE(controls.empty());
    std::vector<QRect> rects;
    for (QWidget* w : controls) {
        // The top-left corner is mapped into window coordinates, so controls under different
        // parents can be compared against each other and against window->rect().
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        rects.push_back(r);
        EXPECT_TRUE(window->rect().contains(r)) << ControlName(w) << " lies outside the window";
        auto* label = qobject_cast<QLabel*>(w);
        if (label && label->wordWrap() && !label->text().isEmpty()) {
            // A word-wrapped label is checked by height: the height it needs at its current width
            // must fit its actual height.
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << ControlName(w) << " cuts its text \"" << label->text().toStdString() << "\"";
        } else if (label && !label->text().isEmpty() && label->textFormat() != Qt::RichText &&
                   !Qt::mightBeRichText(label->text())) {
            // A plain-text label is checked line by line: each drawn line must fit the width
            // inside its margins. Rich text is skipped, because its drawn width does not follow
            // from the raw string.
            for (const QString& line : Caption(label->text()).split(QLatin1Char('\n')))
                EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
                    << ControlName(w) << " cuts its text \"" << line.toStdString() << "\"";
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // For check boxes and radio buttons, the size hint includes the indicator as well as
            // the text, so the whole hint width must fit.
            EXPECT_LE(w->sizeHint().width(), w->width()) << ControlName(w) << " cuts its caption";
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // A push button's bare text width must be strictly less than the button's width. Text
            // that exactly fills the button therefore counts as cut.
            EXPECT_LT(button->fontMetrics().horizontalAdvance(Caption(button->text())), button->width())
                << ControlName(w) << " cuts its caption";
        }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            // A parent and its child overlap by design, so only unrelated pairs are compared.
            // Because j starts after i, each pair is tested once.
            if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i]))
                continue;
            EXPECT_FALSE(rects[i].intersects(rects[j]))
                << ControlName(controls[i]) << " and " << ControlName(controls[j]) << " overlap";
        }
}

}  // namespace qv::test
