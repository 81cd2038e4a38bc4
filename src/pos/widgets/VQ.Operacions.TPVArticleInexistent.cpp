/*
 * Warns the cashier that an article code does not exist, in a small modal window built by hand
 * from layouts. The static method is the way in: it creates the window over the active one, puts
 * the code in the title, waits for the button and deletes it. Nothing is returned, since the
 * button only closes the window.
 */
#include "VQ.Operacions.TPVArticleInexistent.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString Tx(int parId, const char* parDefecte)
{
    // A text missing from the catalogue may come back empty or as its own number, for example
    // "104" for id 104; both give way to the default.
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

}  // namespace

TVQTPC_ArticleInexistentF::TVQTPC_ArticleInexistentF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTPC_ArticleInexistentF"));
    setWindowTitle(Tx(100, "Aviso"));
    ImageIcona = new QLabel(this);
    ImageIcona->setObjectName(QStringLiteral("ImageIcona"));
    const int mida = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ImageIcona->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(mida, mida));
    Titol = new QLabel(this);
    Titol->setObjectName(QStringLiteral("Titol"));
    QFont font = Titol->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    Titol->setFont(font);
    Titol->setWordWrap(true);
    BotoCancelar = new tZ72Boto2Lin(this);
    BotoCancelar->setObjectName(QStringLiteral("BotoCancelar"));
    const QString caption = Tx(104, "Aceptar");
    BotoCancelar->SetCaption2Lin(caption);
    BotoCancelar->setText(caption);
    BotoCancelar->setMinimumSize(110, 48);
    connect(BotoCancelar, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    auto* dalt = new QHBoxLayout;
    dalt->addWidget(ImageIcona, 0, Qt::AlignTop);
    dalt->addWidget(Titol, 1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 20, 20, 16);
    l->addLayout(dalt);
    l->addWidget(BotoCancelar, 0, Qt::AlignRight);
    resize(440, 170);
}

void TVQTPC_ArticleInexistentF::MostraAvisArticleInexistent(const QString& parCodiArticle)
{
    auto* f = new TVQTPC_ArticleInexistentF(QApplication::activeWindow(), 0, tZ72Opcions());
    f->ExecutaFormCreate();
    QString t = Tx(55462, "Artículo %s inexistente");
    // The catalogue text must keep the %s mark, since that is where the trimmed code goes; without
    // it the warning would appear without the code.
    f->Titol->setText(t.replace(QStringLiteral("%s"), parCodiArticle.trimmed()));
    f->setModal(true);
    f->exec();
    // The object is on the heap and exec has already returned, so it is freed here instead of
    // living on as a child of its owner.
    delete f;
}
