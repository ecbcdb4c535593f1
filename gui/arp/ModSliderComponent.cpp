#include "gui/arp/ModSliderComponent.h"

ModSliderComponent::ModSliderComponent() = default;

ModSliderComponent::~ModSliderComponent() = default;
