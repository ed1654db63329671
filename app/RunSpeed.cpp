#include "app/RunSpeed.h"

#include <QSettings>

#include <array>

namespace tavrin {

namespace {

const QString kSpeedKey = QStringLiteral("run/speed");

// The settings file holds the names, so that it reads the same to a person.
constexpr std::array<const char*, 2> kSettingNames = {"watch", "fast"};

}  // namespace

RunSpeedBox::RunSpeedBox(QWidget* parent) : QComboBox(parent) {
  addItem(QStringLiteral("Watch"));
  addItem(QStringLiteral("Fast"));
  setToolTip(QStringLiteral(
      "Run speed: Watch shows every instruction as it executes; Fast runs at full speed and "
      "shows the machine once a frame"));
}

RunSpeed RunSpeedBox::speed() const { return currentIndex() == 1 ? RunSpeed::Fast : RunSpeed::Watch; }

void RunSpeedBox::setSpeed(RunSpeed speed) { setCurrentIndex(static_cast<int>(speed)); }

void RunSpeedBox::save(QSettings& settings) const {
  settings.setValue(kSpeedKey, QString::fromLatin1(kSettingNames[static_cast<std::size_t>(speed())]));
}

void RunSpeedBox::restore(const QSettings& settings) {
  const QString name = settings.value(kSpeedKey).toString();
  for (std::size_t i = 0; i < kSettingNames.size(); ++i) {
    if (name == QLatin1String(kSettingNames[i])) setSpeed(static_cast<RunSpeed>(i));
  }
}

}  // namespace tavrin
