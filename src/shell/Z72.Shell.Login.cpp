#include "Z72.Shell.Login.h"

#include "Z72.Core.Arrenca.h"
#include "Z72.Util.Hooks.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TZ72LoginF::TZ72LoginF(tZ72DadesDeThread& principal, const QString& usuari, QWidget* parent)
    : QDialog(parent), fPrincipal(principal)
{
    setObjectName(QStringLiteral("LoginF"));
    setWindowTitle(DonaNomPrograma() + QStringLiteral(" - Acceso"));
    EUsuari = new QLineEdit(usuari, this);
    EUsuari->setMaxLength(10);
    EClau = new QLineEdit(this);
    EClau->setEchoMode(QLineEdit::Password);
    LError = new QLabel(this);
    LError->setStyleSheet(QStringLiteral("color: #b00000;"));
    LError->hide();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Usuario"), EUsuari);
    form->addRow(QStringLiteral("Contraseña"), EClau);
    auto* botons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botons->button(QDialogButtonBox::Ok)->setText(DonaTextIdioma(104));
    botons->button(QDialogButtonBox::Cancel)->setText(DonaTextIdioma(105));
    connect(botons, &QDialogButtonBox::accepted, this, &TZ72LoginF::Valida);
    connect(botons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(LError);
    l->addWidget(botons);
    if (!usuari.isEmpty())
        EClau->setFocus();
}

void TZ72LoginF::Valida()
{
    if (ValidaUsuariBDComu(fPrincipal, EUsuari->text(), EClau->text())) {
        accept();
        return;
    }
    LError->setText(QStringLiteral("Usuario o contraseña incorrectos"));
    LError->show();
    EClau->clear();
    EClau->setFocus();
}

bool ComprovaAccesUsuariQt(tZ72DadesDeThread& principal, const QString& usuari, const QString& clau,
                           bool interactiu, QWidget* parent)
{
    if (!usuari.isEmpty() && ValidaUsuariBDComu(principal, usuari, clau))
        return true;
    if (!interactiu)
        return false;
    TZ72LoginF login(principal, usuari, parent);
    return login.exec() == QDialog::Accepted;
}
