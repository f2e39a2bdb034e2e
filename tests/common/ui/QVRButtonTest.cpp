#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"

#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using QVRButtons::ColorPreset;

struct PresetCase
{
    TLbColorStyle style;
    QColor color, light, shadow, down, hot;
    bool flat;
    TLbButtonStyle buttonStyle;
};

TEST(QVRButton, ColorStylePresetsLoadTheirValues)
{
    const QColor none;
    const QColor face = QVRButtons::buttonFaceColor();
    const PresetCase cases[] = {
        {lcsGold, {192, 192, 0}, {255, 255, 0}, {128, 128, 0}, none, {223, 223, 0}, false, bsModern},
        {lcsChrome, {192, 192, 192}, {255, 255, 255}, {128, 128, 128}, none, none, false, bsModern},
        {lcsBlue, {0, 128, 255}, {0, 255, 255}, {0, 0, 255}, none, none, false, bsModern},
        {lcsRed, {255, 0, 0}, {255, 192, 192}, {192, 0, 0}, none, none, false, bsModern},
        {lcsUltraFlat1, face, {132, 146, 181}, {132, 146, 181}, {132, 146, 181}, {214, 211, 222}, true, bsNormal},
        {lcsUltraFlat2, face, {0, 0, 0}, {0, 0, 0}, {188, 218, 36}, {228, 246, 140}, true, bsNormal},
        {lcsAqua, {148, 206, 236}, {212, 230, 252}, {0, 0, 0}, none, none, false, bsModern},
    };
    for (const PresetCase &c : cases) {
        TQVRButton b;
        b.setColorStyle(c.style);
        EXPECT_EQ(b.color(), c.color) << c.style;
        EXPECT_EQ(b.lightColor(), c.light) << c.style;
        EXPECT_EQ(b.shadowColor(), c.shadow) << c.style;
        EXPECT_EQ(b.colorWhenDown(), c.down) << c.style;
        EXPECT_EQ(b.hotTrackColor(), c.hot) << c.style;
        EXPECT_EQ(b.isFlat(), c.flat) << c.style;
        EXPECT_EQ(b.buttonStyle(), c.buttonStyle) << c.style;
        EXPECT_EQ(b.colorStyle(), lcsCustom);

        TQVRSpeedButton s;
        s.setColorStyle(c.style);
        EXPECT_EQ(s.color(), c.color) << c.style;
        EXPECT_EQ(s.buttonStyle(), c.buttonStyle) << c.style;
    }
}

TEST(QVRButton, DefaultsAndCustomStyleChangesNothing)
{
    TQVRButton b;
    EXPECT_EQ(b.size(), QSize(100, 23));
    EXPECT_EQ(b.alignment(), taCenter);
    EXPECT_EQ(b.lightColor(), QColor(Qt::white));
    EXPECT_EQ(b.shadowColor(), QColor(128, 128, 128));
    EXPECT_FALSE(b.colorWhenDown().isValid());
    EXPECT_EQ(b.buttonStyle(), bsNormal);
    EXPECT_EQ(b.glyphLayout(), blGlyphLeft);
    EXPECT_TRUE(b.tabStop());
    b.setColor(QColor(1, 2, 3));
    b.setColorStyle(lcsCustom);
    EXPECT_EQ(b.color(), QColor(1, 2, 3));

    TQVRSpeedButton s;
    EXPECT_EQ(s.alignment(), taLeftJustify);
    EXPECT_EQ(s.shadowColor(), QColor(Qt::black));
    EXPECT_EQ(s.focusPolicy(), Qt::NoFocus);
    s.setButtonStyle(bsModern);
    EXPECT_EQ(s.alignment(), taCenter);
}

TEST(QVRButton, GlyphStripCellsAndCount)
{
    TQVRButton b;
    b.setGlyph(QImage(64, 16, QImage::Format_RGB32));
    EXPECT_EQ(b.numGlyphs(), 4);
    b.setGlyph(QImage());
    EXPECT_EQ(b.numGlyphs(), 0);
    EXPECT_EQ(QVRButtons::glyphCount(QImage(10, 16, QImage::Format_RGB32)), 0);

    EXPECT_EQ(QVRButtons::glyphCell(false, true, true, 4), 1);
    EXPECT_EQ(QVRButtons::glyphCell(true, true, true, 4), 2);
    EXPECT_EQ(QVRButtons::glyphCell(true, false, true, 4), 3);
    EXPECT_EQ(QVRButtons::glyphCell(true, false, false, 4), 0);
    EXPECT_EQ(QVRButtons::glyphCell(true, true, false, 2), 0);
    EXPECT_EQ(QVRButtons::glyphCell(true, false, true, 3), 0);
}

TEST(QVRButton, GradientBandsCoverTheirRange)
{
    // the upper gradient of a 23 pixel high modern button: y 2 to 23 div 4 = 5
    const auto bands = QVRButtons::gradientBands(QColor(212, 230, 252), QColor(148, 206, 236), 2, 5);
    ASSERT_EQ(bands.size(), 32u);
    EXPECT_EQ(bands.front().y, 2);
    EXPECT_EQ(bands.front().color, QColor(212, 230, 252));
    EXPECT_EQ(bands.back().color, QColor(148, 206, 236));
    int bottom = 0;
    for (const auto &band : bands) {
        EXPECT_GE(band.y, 2);
        bottom = std::max(bottom, band.y + band.height);
    }
    EXPECT_EQ(bottom, 5);
    // band 15 of 31 lies about halfway: 212 + (148 - 212) * 15 / 31 = 181.03
    EXPECT_EQ(bands[15].color.red(), 181);

    const auto tall = QVRButtons::gradientBands(Qt::black, Qt::white, 0, 62);
    EXPECT_EQ(tall[1].y, 2);
    EXPECT_EQ(tall[1].height, 3);
    EXPECT_EQ(tall.back().y + tall.back().height, 62);
}

TEST(QVRButton, LayoutShiftsWhenPressed)
{
    QVRButtons::FaceProperties props;
    props.caption = QStringLiteral("OK");
    props.style = bsModern;
    props.alignment = taLeftJustify;
    props.glyph = QImage(32, 16, QImage::Format_RGB32);
    props.numGlyphs = 2;
    const auto up = QVRButtons::faceLayout(props, {false, false, true}, 100, 23);
    EXPECT_EQ(up.text, QStringLiteral(" OK"));
    EXPECT_EQ(up.glyphX, 4);
    EXPECT_EQ(up.textX, 4 + 16);
    EXPECT_EQ(up.glyphY, (23 - 16) / 2);
    const auto down = QVRButtons::faceLayout(props, {true, false, true}, 100, 23);
    EXPECT_EQ(down.offset, 1);
    EXPECT_EQ(down.glyphX, 5);
    // disabled buttons are never drawn pressed; the encarta style does not shift
    EXPECT_EQ(QVRButtons::faceLayout(props, {true, false, false}, 100, 23).offset, 0);
    props.style = bsEncarta;
    EXPECT_EQ(QVRButtons::faceLayout(props, {true, false, true}, 100, 23).offset, 0);

    props.caption.clear();
    props.layout = blGlyphRight;
    EXPECT_TRUE(QVRButtons::faceLayout(props, {}, 100, 23).text.isEmpty());
}

struct DialogFixture
{
    QDialog dialog;
    QLineEdit *edit = new QLineEdit(&dialog);
    TQVRButton *ok = new TQVRButton(&dialog);
    TQVRButton *cancel = new TQVRButton(&dialog);

    DialogFixture()
    {
        ok->setCaption(QStringLiteral("&Ja"));
        ok->move(10, 40);
        ok->setModalResult(6);
        ok->setDefault(true);
        cancel->setCaption(QStringLiteral("Abbrechen"));
        cancel->move(120, 40);
        cancel->setModalResult(2);
        cancel->setCancel(true);
        dialog.resize(300, 100);
        dialog.show();
        edit->setFocus();
    }
};

TEST(QVRButton, ClickEndsDialogWithModalResult)
{
    DialogFixture f;
    QSignalSpy spy(f.ok, &TQVRButton::clicked);
    f.ok->click();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(f.dialog.result(), 6);

    f.dialog.show();
    f.ok->setEnabled(false);
    f.ok->click();
    EXPECT_EQ(spy.count(), 1);
    f.ok->setEnabled(true);
    f.ok->hide();
    f.ok->click();
    EXPECT_EQ(spy.count(), 1);
}

TEST(QVRButton, MouseReleaseOffTheButtonDoesNotClick)
{
    DialogFixture f;
    QSignalSpy spy(f.ok, &TQVRButton::clicked);
    QTest::mousePress(f.ok, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(f.ok->isPressed());
    EXPECT_EQ(f.dialog.focusWidget(), f.ok);
    QTest::mouseRelease(f.ok, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(f.ok->isPressed());

    QTest::mouseClick(f.ok, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(spy.count(), 1);
}

TEST(QVRButton, SpaceAndEnterOnFocusedButtonClickOnRelease)
{
    DialogFixture f;
    f.cancel->setCancel(false);
    QSignalSpy spy(f.cancel, &TQVRButton::clicked);
    QSignalSpy okSpy(f.ok, &TQVRButton::clicked);
    f.cancel->setFocus();
    QTest::keyPress(f.cancel, Qt::Key_Space);
    EXPECT_TRUE(f.cancel->isPressed());
    EXPECT_EQ(spy.count(), 0);
    QTest::keyRelease(f.cancel, Qt::Key_Space);
    EXPECT_EQ(spy.count(), 1);
    f.dialog.show();
    f.cancel->setFocus();
    QTest::keyClick(f.cancel, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(okSpy.count(), 0); // the focused button takes Enter, not the default one
}

TEST(QVRButton, DefaultAndCancelKeysOfTheWindow)
{
    DialogFixture f;
    QSignalSpy okSpy(f.ok, &TQVRButton::clicked);
    QSignalSpy cancelSpy(f.cancel, &TQVRButton::clicked);

    QTest::keyClick(f.edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(okSpy.count(), 1);
    EXPECT_EQ(f.dialog.result(), 6);

    f.dialog.show();
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(cancelSpy.count(), 0);
    QTest::keyClick(f.edit, Qt::Key_Escape);
    EXPECT_EQ(cancelSpy.count(), 1);
    EXPECT_EQ(f.dialog.result(), 2);

    f.dialog.show();
    f.edit->setFocus();
    f.ok->setEnabled(false);
    QTest::keyClick(f.edit, Qt::Key_Return);
    EXPECT_EQ(okSpy.count(), 1);
}

TEST(QVRButton, AcceleratorClicksTheButton)
{
    DialogFixture f;
    QSignalSpy okSpy(f.ok, &TQVRButton::clicked);
    EXPECT_EQ(QVRButtons::accelerator(QStringLiteral("&Ja")), QLatin1Char('j'));
    EXPECT_TRUE(QVRButtons::accelerator(QStringLiteral("A&&B")).isNull());
    // a plain letter typed while a button has the focus
    f.cancel->setFocus();
    QTest::keyClick(f.cancel, Qt::Key_J, Qt::NoModifier);
    EXPECT_EQ(okSpy.count(), 1);
    // typed into an edit the letter stays in the edit
    f.dialog.show();
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_J);
    EXPECT_EQ(okSpy.count(), 1);
    EXPECT_EQ(f.edit->text(), QStringLiteral("j"));
}

TEST(QVRButton, MouseEnterAndExitMarkHot)
{
    TQVRButton b;
    QSignalSpy enter(&b, &TQVRButton::mouseEnter);
    QSignalSpy exit(&b, &TQVRButton::mouseExit);
    QEnterEvent in(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&b, &in);
    EXPECT_TRUE(b.isHot());
    QEvent out(QEvent::Leave);
    QApplication::sendEvent(&b, &out);
    EXPECT_FALSE(b.isHot());
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(exit.count(), 1);
}

TEST(QVRSpeedButton, GroupKeepsOneButtonDown)
{
    QWidget parent;
    TQVRSpeedButton *b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = new TQVRSpeedButton(&parent);
        b[i]->move(0, i * 30);
        b[i]->setGroupIndex(1);
    }
    TQVRSpeedButton *other = new TQVRSpeedButton(&parent);
    other->setGroupIndex(2);
    other->setDown(true);
    parent.show();

    QSignalSpy spy(b[1], &TQVRSpeedButton::clicked);
    b[0]->setDown(true);
    QTest::mouseClick(b[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b[1]->isDown());
    EXPECT_FALSE(b[0]->isDown());
    EXPECT_TRUE(other->isDown());
    EXPECT_EQ(spy.count(), 1);

    QTest::mouseClick(b[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b[1]->isDown());
    b[1]->setAllowAllUp(true);
    QTest::mouseClick(b[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(b[1]->isDown());
    EXPECT_EQ(spy.count(), 3);
}

TEST(QVRSpeedButton, UngroupedButtonIsDownOnlyWhilePressed)
{
    QWidget parent;
    auto *b = new TQVRSpeedButton(&parent);
    parent.show();
    QSignalSpy spy(b, &TQVRSpeedButton::clicked);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b->isDown());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_FALSE(b->isDown());
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(b, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(spy.count(), 1);
}

TEST(QVRSpeedButton, ColorFollowsParentUntilSet)
{
    QWidget parent;
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(pal);
    auto *b = new TQVRSpeedButton(&parent);
    EXPECT_EQ(b->color(), QColor(10, 20, 30));
    b->setColor(QColor(1, 2, 3));
    EXPECT_EQ(b->color(), QColor(1, 2, 3));
}

// Pixel columns and rows of the dark caption text and of the red glyph, inside the outline.
struct Drawn
{
    QRect text;
    QRect glyph;
};

Drawn drawnParts(const QImage &img)
{
    Drawn d;
    for (int y = 3; y < img.height() - 3; ++y) {
        for (int x = 3; x < img.width() - 3; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
                d.text |= QRect(x, y, 1, 1);
            else if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                d.glyph |= QRect(x, y, 1, 1);
        }
    }
    return d;
}

// A 16 x 16 red glyph; its magenta bottom-left pixel is the transparent colour.
QImage redGlyph()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    img.setPixelColor(0, 15, QColor(255, 0, 255));
    return img;
}

TEST(QVRButton, CaptionAndGlyphSitCentredOnTheFace)
{
    struct Fall {
        QString caption;
        bool glyph;
        int lines;
    };
    const Fall faelle[] = {
        {QStringLiteral("&OK"), false, 1},
        {QStringLiteral("Quittung\rerstelle&n"), false, 2},
        {QStringLiteral("Zeile eins\r\nzwei"), false, 2},
        {QStringLiteral("&Abbrechen"), true, 1},
        {QStringLiteral("&Inventar\nverwalten"), true, 2},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.caption.toStdString());
        TQVRButton b;
        b.setColorStyle(lcsAqua);
        b.setCaption(f.caption);
        if (f.glyph)
            b.setGlyph(redGlyph());
        b.resize(128, f.lines == 1 ? 30 : 60);
        const Drawn d = drawnParts(b.grab().toImage());
        ASSERT_FALSE(d.text.isEmpty());

        // caption, or glyph plus caption, with equal margins left and right
        const int left = f.glyph ? d.glyph.left() : d.text.left();
        const int right = b.width() - 1 - d.text.right();
        EXPECT_NEAR(left, right, 3);
        EXPECT_GT(left, 10);

        const int lineHeight = QFontMetrics(b.font()).height();
        EXPECT_EQ(d.text.height() > lineHeight, f.lines == 2) << d.text.height();
        if (f.glyph) {
            // one blank between glyph and caption, not the width of a joined line
            ASSERT_EQ(d.glyph.width(), 16);
            const int gap = d.text.left() - d.glyph.right() - 1;
            EXPECT_GE(gap, 0);
            EXPECT_LE(gap, QFontMetrics(b.font()).horizontalAdvance(QLatin1Char(' ')) + 3);
        }
    }
}

TEST(QVRSpeedButton, ModernCaptionIsCentred)
{
    TQVRSpeedButton s;
    s.setButtonStyle(bsModern);
    s.setColorStyle(lcsAqua);
    s.setCaption(QStringLiteral("Sta&mmdaten"));
    s.resize(128, 40);
    const Drawn d = drawnParts(s.grab().toImage());
    EXPECT_NEAR(d.text.left(), s.width() - 1 - d.text.right(), 3);
}

} // namespace
