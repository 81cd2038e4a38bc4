#include "Z72.Controls.PageControl.h"

#include "Z72.Controls.Base.h"
#include "Z72.Util.System.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace {

constexpr int kAlcadaPestanya = 20;
constexpr TColor clBtnHighlight = 0x00FFFFFF;
constexpr TColor clBtnShadow = 0x00808080;
constexpr TColor clGray = 0x00808080;
constexpr TColor kSilver = 0x00C0C0C0;

// The tab row: fixed height, its own painting of disabled captions (and of every tab when the
// visual style is off), and no mouse choice of a disabled sheet.
class PestanyesPagecontrol : public QTabBar {
public:
    explicit PestanyesPagecontrol(QWidget* parent) : QTabBar(parent) { amagaTextDesactivat(); }

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize s = QTabBar::tabSizeHint(index);
        if (shape() == QTabBar::RoundedNorth || shape() == QTabBar::RoundedSouth
            || shape() == QTabBar::TriangularNorth || shape() == QTabBar::TriangularSouth)
            s.setHeight(kAlcadaPestanya);
        return s;
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            const int i = tabAt(event->position().toPoint());
            if (i >= 0 && !isTabEnabled(i)) {
                event->accept();
                return;
            }
        }
        QTabBar::mousePressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (EstilVisualActiuControls())
            pintaAmbEstil(event);
        else
            pintaPropi();
    }

private:
    // The style's own disabled caption is left invisible, so that only ours shows.
    void amagaTextDesactivat()
    {
        QPalette pal = palette();
        const QColor transparent(Qt::transparent);
        pal.setColor(QPalette::Disabled, QPalette::WindowText, transparent);
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, transparent);
        pal.setColor(QPalette::Disabled, QPalette::Text, transparent);
        if (pal != palette())
            setPalette(pal);
    }

    bool pestanyaActiva(int i) const { return isEnabled() && isTabEnabled(i); }

    // The style paints the tabs; the captions of disabled sheets are then drawn again, greyed,
    // centred in their tabs.
    void pintaAmbEstil(QPaintEvent* event)
    {
        amagaTextDesactivat();
        QTabBar::paintEvent(event);

        QPainter p(this);
        p.setFont(font());
        p.setPen(QColorDeTColor(EsWindows6AmbEstil() ? clGray : kSilver));
        const QFontMetrics fm(font());
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i) || pestanyaActiva(i))
                continue;
            const QRect r = tabRect(i);
            const QString text = tabText(i);
            const QSize mida = fm.size(Qt::TextShowMnemonic, text);
            const int x = r.left() + (r.width() - mida.width()) / 2;
            const int y = r.top() + (r.height() - mida.height()) / 2 + (i == currentIndex() ? -1 : 1);
            p.drawText(QRect(QPoint(x, y), mida), Qt::TextShowMnemonic, text);
        }
    }

    // Without visual style: flat tabs, the chosen one in bold, the others on a darker face,
    // disabled captions embossed.
    void pintaPropi()
    {
        QPainter p(this);
        const QColor cara = QColorDeTColor(clBtnFace);
        p.fillRect(rect(), cara);
        const QColor fosc(std::max(cara.red() - 32, 0), std::max(cara.green() - 32, 0),
                          std::max(cara.blue() - 32, 0));
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            QRect r = tabRect(i);
            QFont f = font();
            p.fillRect(r, cara);
            if (i == currentIndex()) {
                f.setBold(true);
                r.setTop(r.top() + 3);
                p.setFont(f);
                p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
                p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, tabText(i));
                continue;
            }
            p.fillRect(r.adjusted(0, 0, 0, 2), fosc);
            r.setTop(r.top() + 3);
            p.setFont(f);
            QColor color = palette().color(QPalette::Active, QPalette::WindowText);
            if (!pestanyaActiva(i)) {
                p.setPen(QColorDeTColor(clBtnHighlight));
                p.drawText(r.translated(1, 1), Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, tabText(i));
                color = QColorDeTColor(clBtnShadow);
            }
            p.setPen(color);
            p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, tabText(i));
        }
    }
};

}  // namespace

tZ72Pagecontrol::tZ72Pagecontrol(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new PestanyesPagecontrol(this));
    setFont(FontPagines());
}

QFont tZ72Pagecontrol::FontPagines()
{
    QFont f(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")));
    f.setPointSize(9);
    return f;
}

void tZ72Pagecontrol::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    if (QWidget* pagina = widget(index)) {
        pagina->installEventFilter(this);
        tabBar()->setTabEnabled(index, !pagina->testAttribute(Qt::WA_Disabled));
    }
}

bool tZ72Pagecontrol::eventFilter(QObject* watched, QEvent* event)
{
    // A sheet disabled or enabled on its own takes its tab along.
    if (event->type() == QEvent::EnabledChange) {
        auto* pagina = qobject_cast<QWidget*>(watched);
        const int i = pagina ? indexOf(pagina) : -1;
        if (i >= 0) {
            const bool actiu = !pagina->testAttribute(Qt::WA_Disabled);
            if (tabBar()->isTabEnabled(i) != actiu)
                tabBar()->setTabEnabled(i, actiu);
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

void tZ72Pagecontrol::keyPressEvent(QKeyEvent* event)
{
    // The Tab key (with Ctrl or not) never switches sheets here.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QTabWidget::keyPressEvent(event);
}

void tZ72Pagecontrol::changeEvent(QEvent* event)
{
    QTabWidget::changeEvent(event);
    // Every page control shows the program's font, whatever font it is given.
    if (event->type() == QEvent::FontChange) {
        const QFont f = FontPagines();
        if (font() != f)
            setFont(f);
    }
}
