#pragma once
// Another copy of the program acting at the worst moment: while an object of
// this class lives, the first unlink() or rename() in this process that
// takes away the name `path`, or the file at it, first runs `action`, once.
// Inert otherwise.
#include <QString>
#include <functional>

class BeforeNameGoes {
  public:
    BeforeNameGoes(const QString& path, std::function<void()> action);
    ~BeforeNameGoes();
    BeforeNameGoes(const BeforeNameGoes&) = delete;
    BeforeNameGoes& operator=(const BeforeNameGoes&) = delete;

    bool ran() const { return ran_; }

  private:
    bool ran_ = false;
};
