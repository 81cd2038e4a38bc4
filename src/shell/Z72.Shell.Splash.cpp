#include "Z72.Shell.Splash.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TZ72FinestraSplash::TZ72FinestraSplash(const QString& programa, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FinestraSplash"));
    auto* titol = new QLabel(programa, this);
    QFont f = titol->font();
    f.setPointSize(28);
    f.setBold(true);
    titol->setFont(f);
    titol->setAlignment(Qt::AlignCenter);
    auto* estat = new QLabel(QStringLiteral("Iniciando..."), this);
    estat->setAlignment(Qt::AlignCenter);
    auto* l = new QVBoxLayout(this);
    l->addStretch();
    l->addWidget(titol);
    l->addWidget(estat);
    l->addStretch();
    setStyleSheet(QStringLiteral("TZ72FinestraSplash { background: #1f4e79; } QLabel { color: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    resize(420, 240);
}

void TZ72FinestraSplash::MostraFinestra(bool visible)
{
    setVisible(visible);
    if (visible)
        QApplication::processEvents();
}
