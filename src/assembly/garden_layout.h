// GardenLayout: where the garden's ground, sky, light, camera, start positions and obstacles are, read from a
// layout file under assets/layouts so the garden can be rearranged without code.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/color.h"

namespace quill {

struct GardenProp {
    std::string kind;  // "rock", "tree", "hutch", "hedge", "fence", "gate", "stones", "clover", "flowerbed"
    std::string name;
    glm::vec3 position{0.0f};
    float rotationY = 0.0f;  // degrees
    glm::vec3 size{1.0f};    // metres: width, height, depth of the prop's footprint
};

struct GardenLayout {
    float groundRadius = 9.0f;
    float flatRadius = 0.0f;  // where the hills start; 0: 45 % of the radius, at most 3.6 m
    int grassTufts = 0;
    int flowerPatches = 0;
    uint32_t seed = 1;
    platform::Color skyZenith = platform::Color::Hex(0x5ea9e6);
    platform::Color skyHorizon = platform::Color::Hex(0xd8eef7);
    float skyRadius = 60.0f;
    int clouds = 0;  // soft clouds drifting low over the hills
    glm::vec3 lightDirection{-0.45f, -1.0f, 0.35f};
    platform::Color lightColor = platform::Color::Hex(0xfff1dc);
    float lightIntensity = 1.0f;
    platform::Color ambientColor = platform::Color::Hex(0x8aa3b8);
    platform::Color fogColor = platform::Color::Hex(0xd8eef7);
    float fogStart = 6.0f;
    float fogEnd = 22.0f;
    float shadowOpacity = 0.0f;  // blob shadows under the rabbit and the props; 0: none
    glm::vec3 cameraPosition{0.0f, 0.42f, -1.05f};
    glm::vec3 cameraLookAt{0.0f, 0.1f, 0.0f};
    float cameraFieldOfView = 40.0f;
    std::vector<glm::vec3> startPositions{glm::vec3(0.0f)};
    std::vector<GardenProp> objects;
};

struct GardenLayoutResult {
    GardenLayout layout;
    std::optional<std::string> error;  // names the file and the bad field; `layout` is then the defaults
};

GardenLayoutResult ParseGardenLayout(const std::string& json);
GardenLayoutResult LoadGardenLayout(const std::filesystem::path& path);
// assets/layouts/garden.json of this build.
std::filesystem::path DefaultGardenLayoutPath();

}  // namespace quill
