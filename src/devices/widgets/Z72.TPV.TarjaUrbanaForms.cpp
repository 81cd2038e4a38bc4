/*
 * Shows the two city-card dialogs and turns their outcome into plain values for the caller.
 * IdentificaTarjaUrbana runs the first one and returns the typed or read identification;
 * SaldoTarjaUrbana runs the second, filled from the options, and returns an answer code. In the
 * second dialog, buttons and keys both go through Respon, which stores the code before the dialog
 * closes. Both dialogs live on the stack and are modal, so their results are read right after exec
 * returns.
 */
#include "Z72.TPV.TarjaUrbanaForms.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.TPV.Cobrament.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The point-of-sale titles' dark green.
const QString kEstilTitol = QStringLiteral("color: rgb(5, 122, 5); font-weight: bold;");

// The default is decoded as UTF-8 because some texts hold characters outside ASCII, such as the
// opening question mark.
QString Text(int parId, const char* parDefecte)
{
    const QString t = Idioma().LlegeixText(parId);
    return t.isEmpty() ? QString::fromUtf8(parDefecte) : t;
}

// An open modal window comes first, so that a dialog raised from another dialog belongs to it and
// stacks above it. The result is null when the application has no active window.
QWidget* Pare() { return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow(); }

}  // namespace

TZ72TarjaUrbanaForm1::TZ72TarjaUrbanaForm1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TZ72TarjaUrbanaForm1"));
    setWindowTitle(QStringLiteral("Tarjeta urbana"));
    auto* disposicio = new QVBoxLayout(this);
    Titol = new QLabel(Text(6952, "Teclee el NIF del cliente o introduzca TARJETA en lector"), this);
    Titol->setObjectName(QStringLiteral("Titol"));
    Titol->setStyleSheet(kEstilTitol);
    Titol->setWordWrap(true);
    disposicio->addWidget(Titol);
    PanellDNI = new QWidget(this);
    PanellDNI->setObjectName(QStringLiteral("PanellDNI"));
    auto* panell = new QHBoxLayout(PanellDNI);
    panell->addWidget(new QLabel(QStringLiteral("NIF Cliente"), PanellDNI));
    EditDNI = new QLineEdit(PanellDNI);
    EditDNI->setObjectName(QStringLiteral("EditDNI"));
    panell->addWidget(EditDNI);
    disposicio->addWidget(PanellDNI);
    auto* botons = new QHBoxLayout;
    botons->addStretch();
    BotoCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BotoCancelar->setObjectName(QStringLiteral("BotoCancelar"));
    BotoAcceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BotoAcceptar->setObjectName(QStringLiteral("BotoAcceptar"));
    BotoAcceptar->setDefault(true);
    botons->addWidget(BotoCancelar);
    botons->addWidget(BotoAcceptar);
    disposicio->addLayout(botons);
    connect(BotoCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BotoAcceptar, &QPushButton::clicked, this, &QDialog::accept);
    // The reader types like a keyboard, so its characters land in this field as long as the field
    // has the focus. The default button then lets Enter confirm.
    EditDNI->setFocus();
}

void TZ72TarjaUrbanaForm1::PreparaFinestra(const QString& parCaption, bool parTactil)
{
    setWindowTitle(parCaption);
    // The touch window's on-screen keyboard is not available yet: the buttons show in both cases.
    Q_UNUSED(parTactil);
    BotoCancelar->setVisible(true);
    BotoAcceptar->setVisible(true);
}

// Only the blanks around the text are removed; the "#" a card reader puts first stays, and tells a
// card number from a typed tax id.
QString TZ72TarjaUrbanaForm1::DonaID() const { return EditDNI->text().trimmed(); }

TZ72TarjaUrbanaForm2::TZ72TarjaUrbanaForm2(const tZ72Opcions& parOpcions, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TZ72TarjaUrbanaForm2"));
    auto valor = [&parOpcions](const char* nom) { return parOpcions.fBuscaValorOpcio(QString::fromLatin1(nom)); };
    const QString titol = valor("titol").toString();
    setWindowTitle(titol.isEmpty() ? QStringLiteral("Tarjeta urbana") : titol);
    // A missing or unconvertible option gives a default Money, so the dialog then takes the form
    // without balance.
    const Money saldo = valor("saldo").value<Money>();
    const bool ambSaldo = saldo > Money();
    auto* disposicio = new QVBoxLayout(this);
    Titol = new QLabel(ambSaldo ? Text(6960, "¿ Desea utilizar el saldo de la tarjeta para realizar el cobro ?")
                                : Text(6961, "La tarjeta no tiene saldo disponible."),
                       this);
    Titol->setObjectName(QStringLiteral("Titol"));
    Titol->setStyleSheet(kEstilTitol);
    Titol->setWordWrap(true);
    disposicio->addWidget(Titol);
    auto* graella = new QGridLayout;
    dNIF = new QLabel(valor("nif").toString(), this);
    dNIF->setObjectName(QStringLiteral("dNIF"));
    // The outer trim drops the joining blanks when the surnames are empty: "Ana" with no surnames
    // shows as "Ana".
    dNom = new QLabel((valor("nom").toString() + u' ' + valor("cognom1").toString().trimmed() + u' '
                       + valor("cognom2").toString().trimmed())
                          .trimmed(),
                      this);
    dNom->setObjectName(QStringLiteral("dNom"));
    // Two decimals with a decimal comma: 12.5 shows as "12,50".
    dSaldo = new QLabel(QString::number(saldo.toDouble(), 'f', 2).replace(u'.', u','), this);
    dSaldo->setObjectName(QStringLiteral("dSaldo"));
    graella->addWidget(new QLabel(QStringLiteral("NIF Cliente"), this), 0, 0);
    graella->addWidget(dNIF, 0, 1);
    graella->addWidget(new QLabel(QStringLiteral("Nombre Cliente"), this), 1, 0);
    graella->addWidget(dNom, 1, 1);
    graella->addWidget(new QLabel(QStringLiteral("Saldo disponible tarjeta"), this), 2, 0);
    graella->addWidget(dSaldo, 2, 1);
    disposicio->addLayout(graella);
    auto* botons = new QHBoxLayout;
    botons->addStretch();
    Boto_Si = new QPushButton(this);
    Boto_Si->setObjectName(QStringLiteral("Boto_Si"));
    Boto_No = new QPushButton(this);
    Boto_No->setObjectName(QStringLiteral("Boto_No"));
    Boto_Cancelar = new QPushButton(Text(105, "Cancelar"), this);
    Boto_Cancelar->setObjectName(QStringLiteral("Boto_Cancelar"));
    // The same two buttons serve both cases, and the codes they stand for are kept in fRespostaSi
    // and fRespostaNo, which the click handlers and the keyboard share. Without balance Boto_No
    // already cancels, so the third button is hidden.
    if (ambSaldo) {
        Boto_No->setText(Text(6965, "No usar saldo"));
        Boto_Si->setText(Text(6966, "Usar saldo"));
        fRespostaSi = RespostaSi;
        fRespostaNo = RespostaNo;
    } else {
        Boto_No->setText(Text(105, "Cancelar"));
        Boto_Si->setText(Text(104, "Aceptar"));
        fRespostaSi = RespostaOK;
        fRespostaNo = RespostaCancel;
        Boto_Cancelar->setVisible(false);
    }
    botons->addWidget(Boto_No);
    botons->addWidget(Boto_Si);
    botons->addWidget(Boto_Cancelar);
    disposicio->addLayout(botons);
    connect(Boto_Si, &QPushButton::clicked, this, [this] { Respon(fRespostaSi); });
    connect(Boto_No, &QPushButton::clicked, this, [this] { Respon(fRespostaNo); });
    connect(Boto_Cancelar, &QPushButton::clicked, this, [this] { Respon(RespostaCancel); });
    Boto_Si->setDefault(true);
}

// "No" also closes with accept, so the dialog's result code tells just cancelled from answered;
// the actual choice has to be read from Resposta().
void TZ72TarjaUrbanaForm2::Respon(int parResposta)
{
    fResposta = parResposta;
    if (parResposta == RespostaCancel)
        reject();
    else
        accept();
}

// Escape is handled here instead of being left to QDialog, so that the cancel code is stored too.
// N follows fRespostaNo and therefore cancels when there is no balance.
void TZ72TarjaUrbanaForm2::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: Respon(RespostaCancel); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_S: Respon(fRespostaSi); return;
    case Qt::Key_N: Respon(fRespostaNo); return;
    default: QDialog::keyPressEvent(e);
    }
}

std::optional<QString> IdentificaTarjaUrbana(const QString& parTitol, bool parTactil)
{
    TZ72TarjaUrbanaForm1 f(Pare());
    f.PreparaFinestra(parTitol, parTactil);
    // A cancelled dialog gives nullopt, whereas accepting with an empty field gives an empty
    // string; callers must tell the two apart.
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.DonaID();
}

int SaldoTarjaUrbana(const tZ72Opcions& parOpcions)
{
    TZ72TarjaUrbanaForm2 f(parOpcions, Pare());
    f.exec();
    // Closing the window from its title bar bypasses Respon and leaves 0, which is returned as a
    // cancel.
    return f.Resposta() ? f.Resposta() : RespostaCancel;
}
