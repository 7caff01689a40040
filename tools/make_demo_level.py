#!/usr/bin/env python3
"""Writes levels/demo.json and the guard templates (levels/templates/guard*.json): the demo mission.

Run from the repository root: python3 tools/make_demo_level.py
The level is generated so its layout (towers, guard routes, cover) stays consistent when tuned.
Change the level here, not in the written files: a test regenerates them and fails when they differ.
  --out DIR  writes DIR/levels/demo.json and DIR/levels/templates/guard*.json instead (for comparing)
"""
import argparse
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def ref(path, component=None, index=0):
    r = {"ref": path}
    if component:
        r["component"] = component
    if index:
        r["index"] = index  # the k-th component of that class, subclasses included
    return r


def box(name, pos, size, material, rot=(0, 0, 0), solid=True, layer="Terrain", extra=None):
    comps = [{"type": "MeshRenderer", "mesh": "cube", "material": {"asset": material}}]
    if solid:
        comps.insert(0, {"type": "BoxCollider"})
    if extra:
        comps += extra
    o = {"name": name, "position": list(pos), "scale": list(size), "components": comps}
    if rot != (0, 0, 0):
        o["rotation"] = list(rot)
    if layer:
        o["layer"] = layer
    return o


# --- The guard templates -----------------------------------------------------------------------
# Every guard: patrol -> seen (MultiPlayerLineOfSightTrigger) -> seek -> within catching distance ->
# caught; seek -> no player in sight for a while (CustomNoPlayerInSightTrigger) -> back to patrol;
# got hit, health and death. Ranged guards shoot while they chase; the alarm guard calls the others
# to its side when it spots the player; the rest answer such calls from their patrol.
S = "./States"
# The layer of the walls and buildings merged into one mesh at start.
STATIC_WALLS_LAYER = 12


def make_guard(kind):
    ranged, caller = kind == "ranged", kind == "alarm"
    seek_triggers = [ref(S, "WithinDistanceTrigger")]
    if ranged:
        seek_triggers.append(ref(S, "LineOfSightTrigger", 1))  # the stock one, after the multi-player one
    if caller:
        seek_triggers.append(ref(S, "LineOfSightTrigger", 1))
    seek_triggers.append(ref(S, "CustomNoPlayerInSightTrigger"))
    states = [ref(S, "PatrolState"), ref(S, "SeekState"), ref(S, "DemoDoneState"),
              ref(S, "GotHitState"), ref(S, "DeadState")]
    if ranged:
        states.append(ref(S, "AttackState"))
    if caller:
        states.append(ref(S, "GetHelpState"))
    else:
        states.append(ref(S, "HelpState"))
    states.append(ref(S, "OffMeshLinkState"))
    state_objects = [
        {"type": "PatrolState", "name": "Patrol", "movementSpeed": 1.6, "rotationSpeed": 240,
         "patrolMode": "Loop", "continuePatrolMode": "NearestNextNode", "pointDistanceThreshold": 0.8,
         "triggers": [ref(S, "MultiPlayerLineOfSightTrigger")]},
        {"type": "SeekState", "name": "Seek", "movementSpeed": 2.8, "rotationSpeed": 360,
         "distanceToTargetThreshold": 1.4,
         "seekTargetReachedState": ref(S, "DemoDoneState"),
         "noMovementState": ref(S, "PatrolState"),
         "triggers": seek_triggers},
        {"type": "DemoDoneState", "name": "Caught", "movementSpeed": 0},
        {"type": "GotHitState", "name": "Got Hit", "hitStateDuration": 0.4, "returnToPreviousState": True},
        {"type": "DeadState", "name": "Dead", "destroyGameObject": True, "destroyAfterTime": 3},
        {"type": "MultiPlayerLineOfSightTrigger", "transitionState": ref(S, "SeekState")},
        {"type": "WithinDistanceTrigger", "distanceThreshold": 1.6, "transitionState": ref(S, "DemoDoneState")},
        {"type": "CustomNoPlayerInSightTrigger", "triggerAfterTime": 3, "transitionState": ref(S, "PatrolState")},
        {"type": "LowHealthTrigger", "healthThreshold": 0, "transitionState": ref(S, "DeadState")},
    ]
    root_components = [
        # Links are walked by the jump state, not by the agent on its own.
        {"type": "NavAgent", "speed": 3.2, "angularSpeed": 360, "acceleration": 8, "radius": 0.45, "height": 2,
         "autoTraverseOffMeshLink": False},
        {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.45, "height": 2},
        {"type": "Novras",
         "sightDistance": 12, "sightFOV": 100, "useSightFalloff": False,
         "eyePosition": [0, 1.6, 0], "health": 100, "maxHealth": 100,
         "statesGameObject": ref(S),
         "initialState": ref(S, "PatrolState"),
         "states": states,
         "triggers": [ref(S, "LowHealthTrigger"), ref(S, "IsOnOffMeshLinkTrigger")]},
        # The route comes from the level; see the guards placed below.
        {"type": "SetPatrolPoints"},
    ]
    children = [
        {"name": "Body", "position": [0, 1, 0], "scale": [0.9, 1, 0.9],
         "components": [{"type": "MeshRenderer", "mesh": "capsule",
                         "material": {"asset": "materials/enemy.json"}}]},
    ]
    children += facing_marks()
    if ranged:
        # Shoots at intervals while it keeps after the player; breaks off to reload by chasing a
        # little. Losing sight goes back to seeking the last target seen.
        state_objects += [
            {"type": "AttackState", "name": "Shoot", "movementSpeed": 1.4, "rotationSpeed": 360,
             "attackBasedOn": "Interval", "initialAttackTime": 0.8, "attackInterval": 1.6,
             "attackDamage": 8, "plusOrMinusDamage": 2, "findVisibleTargetsOnly": True,
             "attacksBeforeReload": 3, "cooldownTime": 2, "startCooldownOnStateEnd": True,
             "scriptWithAttackMethod": ref(".", "ExampleAttackComponent"), "methodName": "RangedAttack",
             "reloadState": ref(S, "SeekState"), "noTargetState": ref(S, "SeekState"),
             "triggers": [ref(S, "WithinDistanceTrigger"), ref(S, "CustomNoPlayerInSightTrigger", 1)]},
            {"type": "LineOfSightTrigger", "transitionState": ref(S, "AttackState")},
        ]
        # Seek and shoot share the no-sight trigger: from the shoot state it leads back to seek.
        state_objects.append({"type": "CustomNoPlayerInSightTrigger", "triggerAfterTime": 1.5,
                              "transitionState": ref(S, "SeekState")})
        root_components.append({"type": "ExampleAttackComponent", "launchPointWeapon": ref("./Muzzle"),
                                "aimMetersAboveTarget": 0.9})
        children.append({"name": "Muzzle", "position": [0.3, 1.4, 0.8]})
        children.append({"name": "Gun", "position": [0.3, 1.3, 0.45], "scale": [0.14, 0.14, 0.7],
                         "components": [{"type": "MeshRenderer", "mesh": "cube",
                                         "material": {"asset": "materials/laser.json"}}]})
    if caller:
        # Sounds the alarm once on spotting the player, then chases; the call reaches the guards
        # around the same tower.
        state_objects += [
            {"type": "GetHelpState", "name": "Call For Help", "helpRadius": 30, "helpTag": "Enemy",
             "stateDuration": 1.2, "cooldownTime": 30, "startCooldownOnStateEnd": False,
             "changeToState": ref(S, "SeekState")},
            {"type": "LineOfSightTrigger", "transitionState": ref(S, "GetHelpState")},
        ]
        root_components += [
            {"type": "AudioSource", "clip": {"asset": "sounds/alarm.wav"}, "playOnAwake": False,
             "spatialBlend": 1, "minDistance": 6, "maxDistance": 80},
            {"type": "Alarm", "alarmSound": {"asset": "sounds/alarm.wav"}},
        ]
    else:
        # Answers a call only from its patrol: heads for the caller, joining the chase on the way or
        # looking around there, and gives up like any seeker when the player stays out of sight.
        state_objects.append(
            {"type": "HelpState", "name": "Help", "movementSpeed": 2.6, "rotationSpeed": 360,
             "helpCondition": "WhenInSpecificStates", "helpStates": [ref(S, "PatrolState")],
             "withinHelpPointDistance": 2.0, "helpPointReachedState": ref(S, "SeekState"),
             "triggers": [ref(S, "MultiPlayerLineOfSightTrigger")]})
    # Whatever it is doing, a guard that reaches a link jumps it and then walks its route on.
    state_objects += [
        {"type": "IsOnOffMeshLinkTrigger", "transitionState": ref(S, "OffMeshLinkState")},
        {"type": "OffMeshLinkState", "name": "Jump", "transitionState": ref(S, "PatrolState")},
    ]
    # Its eye turns to the alert colour while it seeks, and a "!" pops up over its head as it starts.
    root_components.append({"type": "GuardAlertCue", "eye": ref("./Eye"), "mark": ref("./AlertMark")})
    # Glows more strongly the nearer the player comes to its sight range.
    root_components.append({"type": "EnemyRangeColorChange", "distanceFalloff": 15})
    children.append({"name": "States", "components": state_objects})
    # A head with a glowing eye slit, and a "!" mark above it (a bar over a dot) for the alert cue.
    glow = {"shader": "Self-Illumin/Diffuse", "color": [1.0, 0.82, 0.1], "floats": {"_IlluminValue": 1.2}}
    children += [
        {"name": "Head", "position": [0, 2.02, 0], "scale": [0.62, 0.62, 0.62],
         "components": [{"type": "MeshRenderer", "mesh": "sphere",
                         "material": {"asset": "materials/enemy.json"}}]},
        # A visor band across the whole front of the head: wide and tall enough to read at 25 m, and
        # hidden by the head from behind, so a lit band means "it faces you".
        {"name": "Eye", "position": [0, 2.05, 0.19], "scale": [0.54, 0.22, 0.3],
         "components": [{"type": "MeshRenderer", "mesh": "cube",
                         "material": {"shader": "Self-Illumin/Diffuse", "color": [1.0, 0.85, 0.35],
                                      "floats": {"_IlluminValue": 1.2}}}]},
        {"name": "AlertMark", "position": [0, 2.95, 0], "children": [
            {"name": "Bar", "position": [0, 0.14, 0], "scale": [0.16, 0.46, 0.16],
             "components": [{"type": "MeshRenderer", "mesh": "cube", "material": dict(glow)}]},
            {"name": "Dot", "position": [0, -0.24, 0], "scale": [0.16, 0.16, 0.16],
             "components": [{"type": "MeshRenderer", "mesh": "cube", "material": dict(glow)}]}]},
    ]
    # The sight disc on the ground, sized to the sight distance; it looks down past the merged walls
    # (layer 12) so it tints the ground only.
    children.append({"name": "SightDisc", "position": [0, 6, 0], "rotation": [90, 0, 0], "components": [
        {"type": "Projector", "orthographicSize": 12, "nearClipPlane": 0.1, "farClipPlane": 9,
         "material": {"asset": "materials/sight_disc.json"}, "ignoreLayers": 1 << STATIC_WALLS_LAYER},
        {"type": "AdjustProjectorSizeToSightDistance"}]})
    return {"format": 1, "name": "Guard", "components": root_components, "children": children}


def facing_marks():
    """Which way a guard faces, readable from the side at 20-30 m: a glowing prow on its chest (a cube
    turned 45 degrees, one corner pointing forward) that sticks out in front of the body."""
    return [{"name": "Prow", "position": [0, 1.42, 0.34], "rotation": [0, 45, 0], "scale": [0.44, 0.26, 0.44],
             "components": [{"type": "MeshRenderer", "mesh": "cube",
                             "material": {"shader": "Self-Illumin/Diffuse", "color": [1.0, 0.7, 0.2],
                                          "floats": {"_IlluminValue": 0.9}}}]}]


templates = {"guard": make_guard("patrol"), "guard_ranged": make_guard("ranged"), "guard_alarm": make_guard("alarm")}

# --- The level ----------------------------------------------------------------------------------
objects = []
objects.append({"name": "RenderSettings", "components": [
    {"type": "RenderSettings", "ambientLight": [0.42, 0.45, 0.52], "fog": True,
     "fogColor": [0.70, 0.78, 0.88], "fogStartDistance": 35, "fogEndDistance": 140,
     "ambientGroundLight": [0.30, 0.29, 0.26], "skyGradient": True, "skyTopColor": [0.33, 0.53, 0.84]}]})
objects.append({"name": "Sun", "rotation": [50, -30, 0],
                "components": [{"type": "Light", "color": [1.0, 0.95, 0.85], "intensity": 1.1}]})
objects.append({"name": "Launch", "components": [
    {"type": "Lancement"}, {"type": "Showinter"}, {"type": "FPSlimit", "target": 60},
    # Its own input: Escape (the phone's back key) quits. The player stops looking while paused.
    {"type": "PauseManager", "useInputManager": True, "buttonName": "Pause",
     "pauseEvent": [{"target": ref("/Player"), "component": "Velmor", "method": "ControllerPause"}],
     "resumeEvent": [{"target": ref("/Player"), "component": "Velmor", "method": "ControllerPause"}]},
    {"type": "CachePlayerTagsOnAwake"}]})

# Ground, a raised plateau with ramps, and a low hill.
world = {"name": "World", "children": [
    box("Ground", (0, -0.5, 0), (124, 1, 124), "materials/ground.json"),
    box("Plateau", (-8, 0.6, -30), (12, 1.2, 8), "materials/rock.json"),
    box("RampWest", (-17.8, 0.6, -30), (8, 0.3, 6), "materials/rock.json", rot=(0, 0, -8.6)),
    box("RampEast", (1.8, 0.6, -30), (8, 0.3, 6), "materials/rock.json", rot=(0, 0, 8.6)),
    box("HillCore", (10, 0.5, 8), (10, 1.0, 10), "materials/rock.json"),
    box("HillNorth", (10, 0.5, 15.5), (10, 0.3, 5.5), "materials/rock.json", rot=(-10, 0, 0)),
    box("HillSouth", (10, 0.5, 0.5), (10, 0.3, 5.5), "materials/rock.json", rot=(10, 0, 0)),
]}
# Unseen walls along the ground's edges: past them the player would fall for ever.
for edge, pos, size in (("North", (0, 3, 62.5), (126, 8, 1)), ("South", (0, 3, -62.5), (126, 8, 1)),
                        ("East", (62.5, 3, 0), (1, 8, 126)), ("West", (-62.5, 3, 0), (1, 8, 126))):
    world["children"].append({"name": "Edge" + edge, "position": list(pos), "scale": list(size),
                              "components": [{"type": "BoxCollider"}], "layer": "Terrain"})
# Buildings and walls for cover (merged into one static mesh at start, below). Each building with
# a door has a doorway in its south wall.
buildings = [
    ("BarracksWest", -20, -8, 10, 5, 8),
    ("BarracksEast", 22, -8, 10, 5, 8),
    ("Depot", -18, 18, 8, 4, 12),
    ("Hangar", 20, 38, 14, 6, 8),
    ("Bunker", -4, 22, 6, 3, 6),
]
walls = [
    ("WallA", -30, -32, 1, 2.2, 10), ("WallB", 30, -32, 1, 2.2, 10), ("WallC", 0, 6, 12, 2.2, 1),
    ("WallD", -30, 8, 1, 2.2, 12), ("WallE", 32, 14, 1, 2.2, 12), ("WallF", 0, 34, 14, 2.2, 1),
    ("WallG", -44, 0, 8, 2.2, 1), ("WallH", 44, 0, 8, 2.2, 1),
]


def static_box(name, x, z, w, h, d):
    return {"name": name, "layer": "Terrain", "position": [x, h / 2, z], "scale": [w, h, d],
            "components": [{"type": "BoxCollider"},
                           {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/rock.json"}}]}


# One mesh for all of them, drawn at once: on start the pieces are merged into one mesh with a
# collider of its own.
static_walls = {"name": "StaticWalls", "layer": STATIC_WALLS_LAYER, "components": [
    {"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "CombineMeshes"},
    {"type": "StartEvents", "onStart": [
        {"target": ref("/StaticWalls"), "component": "CombineMeshes", "method": "EnableMeshNewCollider"}]}],
    "children": [static_box(*b) for b in buildings + walls]}
# Gatehouses with doors that open as the player comes near (the door sinks into the ground).
doors = []
for i, (x, z) in enumerate([(-20, -12.6), (22, -12.6), (-18, 11.6)]):
    doors.append({"name": "Door%d" % (i + 1), "position": [x, 1.5, z], "layer": "Terrain",
                  "components": [
                      {"type": "BoxCollider", "isTrigger": True, "size": [4, 3, 6]},
                      {"type": "Animator", "controller": {"asset": "animations/door.json"}},
                      {"type": "Doors"}],
                  "children": [{"name": "Panel", "scale": [2.4, 3, 0.25], "components": [
                      {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/tower.json"}}]}]})
world["children"] += doors
objects.append(world)

# Four towers under the mission manager.
towers = [(-40, -22), (40, -22), (40, 24), (-40, 24)]
gm = {"name": "GameManager", "components": [{"type": "GameManager"}], "children": []}
for i, (x, z) in enumerate(towers):
    gm["children"].append({
        "name": "Tower%d" % (i + 1), "layer": "MissionVolume", "position": [x, 4, z], "scale": [2.4, 8, 2.4],
        "components": [
            {"type": "BoxCollider", "isTrigger": True},
            {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/tower.json"}},
            {"type": "TowerCheck"}],
        "children": [
            {"name": "Cap", "position": [0, 0.56, 0], "scale": [1.4, 0.12, 1.4], "components": [
                {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/laser.json"}}]},
            # Glows and pulses red while the tower is still on; dark once it is switched off.
            {"name": "Beacon", "position": [0, 0.68, 0], "scale": [0.6, 0.18, 0.6], "components": [
                {"type": "MeshRenderer", "mesh": "sphere",
                 "material": {"shader": "Self-Illumin/Diffuse", "color": [1.0, 0.25, 0.15]}},
                {"type": "Beacon"}]}]})
objects.append(gm)

# The spaceship: its volume wins the game; a tall beacon makes it visible from afar.
objects.append({"name": "SpaceShip", "position": [0, 0, 50], "components": [], "children": [
    {"name": "ShipVolume", "layer": "MissionVolume", "position": [0, 2, 0],
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 4, 6]},
                    {"type": "SpaceShipCheck", "gameManger": ref("/GameManager", "GameManager")}]},
    {"name": "Hull", "position": [0, 2.5, 3], "rotation": [90, 0, 0], "scale": [4, 5, 3],
     "components": [{"type": "MeshRenderer", "mesh": "capsule", "material": {"asset": "materials/ship.json"}}]},
    {"name": "WingLeft", "position": [-4, 1.8, 4], "rotation": [0, 0, 12], "scale": [5, 0.3, 3],
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/ship.json"}}]},
    {"name": "WingRight", "position": [4, 1.8, 4], "rotation": [0, 0, -12], "scale": [5, 0.3, 3],
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/ship.json"}}]},
    {"name": "Beacon", "position": [0, 10, 6], "scale": [0.4, 10, 0.4],
     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": {"asset": "materials/laser.json"}}]},
    # A green lamp on top of the beacon: with no tower to mark it stays lit, pulsing faster.
    {"name": "Lamp", "position": [0, 20.6, 6], "scale": [1.3, 1.3, 1.3], "components": [
        {"type": "MeshRenderer", "mesh": "sphere",
         "material": {"shader": "Self-Illumin/Diffuse", "color": [0.3, 1.0, 0.45]}},
        {"type": "Beacon", "litColor": [0.3, 1.0, 0.45], "litGlow": 1.8, "pulsePeriod": 0.8}]},
]})



def ship_beam():
    """A shaft of light standing 90 m over the ship, seen over the buildings from anywhere in the base:
    faint while towers are on, strong once they are all off. See-through, so it casts no shadow."""
    return {"name": "Beam", "position": [0, 46, 3], "scale": [5, 44, 5], "components": [
        {"type": "MeshRenderer", "mesh": "cylinder", "material": {"asset": "materials/ship_beam.json"}},
        {"type": "ShipBeam", "gameManager": ref("/GameManager", "GameManager")}]}


objects[-1]["children"].append(ship_beam())

# Patrol routes: an eight-point loop around each tower. Walking a loop a guard faces along it, so a
# player slipping in to the tower from the side has a fair chance.
routes = {"name": "Routes", "children": []}
# Which guards are not plain patrols: the outer ones at the first and third towers shoot, the inner
# one at the fourth tower sounds the alarm for its neighbour.
guard_kinds = {2: "guard_ranged", 6: "guard_ranged", 7: "guard_alarm"}
guards = []
n = 0
for i, (x, z) in enumerate(towers):
    for k, (radius, phase) in enumerate([(10.0, 0.0), (16.0, math.pi)]):
        name = "Route%d%s" % (i + 1, "ab"[k])
        pts = []
        for j in range(8):
            a = phase + j * math.pi / 4 + math.pi / 8
            px = max(-58, min(58, x + radius * math.cos(a)))
            pz = max(-58, min(58, z + radius * math.sin(a)))
            pts.append({"name": "P%d" % j, "position": [round(px, 2), 0, round(pz, 2)]})
        routes["children"].append({"name": name, "children": pts})
        n += 1
        start = pts[0]["position"]
        kind = guard_kinds.get(n, "guard")
        over = [{"path": ".", "type": "SetPatrolPoints", "fields": {"patrolPoints": ref("/Routes/" + name)}}]
        if kind == "guard_ranged":
            over.append({"path": ".", "type": "ExampleAttackComponent",
                         "fields": {"projectilePrefab": ref("/EnemyShot")}})
        g = {"template": "templates/%s.json" % kind, "name": "Guard%d" % n, "tag": "Enemy",
             "position": start, "override": over}
        guards.append(g)
objects.append(routes)
objects += guards
# What the ranged guards throw, kept dormant: a glowing ball that flies under gravity and bursts on its
# first contact; a hit on the player's hit zone costs health.
objects.append({"name": "EnemyShot", "active": False, "scale": [0.3, 0.3, 0.3], "components": [
    {"type": "SphereCollider", "radius": 0.5},
    {"type": "RigidBody", "mass": 1, "useGravity": True, "collisionDetection": "Continuous"},
    {"type": "MeshRenderer", "mesh": "sphere", "material": {"asset": "materials/laser.json"}},
    {"type": "ExampleProjectile"}]})

# The player, from its template: the view is tuned for touch look.
player = {"template": "templates/player.json", "name": "Player", "layer": "LocalPlayer",
          "position": [0, 1.1, -50],
          # The hit zone: a trigger a little larger than the body, so thrown shots register on it
          # before they burst on the body itself. On its own layer, kept out of the towers and the
          # ship volume (see the collisions below), so only the body itself switches them.
          "children": [{"name": "HitZone", "tag": "Player", "layer": "PlayerHitZone", "components": [
              {"type": "CapsuleCollider", "isTrigger": True, "height": 2.2, "radius": 0.7},
              {"type": "ExamplePlayerBodyTarget"}]}],
          "override": [{"path": ".", "type": "Velmor",
                        "fields": {"walkSpeed": 4, "sprintSpeed": 7.5, "mouseSensitivity": 4}},
                       {"path": "Head/Camera", "type": "Camera",
                        "fields": {"fieldOfView": 65, "farClipPlane": 220, "clearColor": [0.55, 0.70, 0.90]}}]}
objects.append(player)


# Phone controls: joystick on the left half, look area on the right, buttons over them.
def rect(amin, amax, size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "sizeDelta": list(size), "anchoredPosition": list(pos), "pivot": list(pivot)}


def key_button(name, key, pos, color, face, size=120, corner=(1, 0)):
    return {"name": name, "components": [
        rect(corner, corner, (size, size), pos),
        {"type": "Image", "color": color, "sprite": {"asset": "textures/ui/button_%s.png" % face}},
        {"type": "TouchKeyButton", "key": key}]}


controls = {"template": "templates/touch_controls.json", "name": "TouchControls",
            # The stick's area draws nothing; the stick rests as a faint hint where the thumb goes.
            "override": [{"path": "LeftJoystick", "type": "Image", "fields": {"color": [1, 1, 1, 0]}},
                         {"path": "LeftJoystick", "type": "FloatingJoystick", "fields": {"restAlpha": 0.35}}],
            "children": [
                # Faces from tools/make_button_icons.py; the colour tints the face.
                key_button("JumpButton", "Space", (-90, 90), [0.95, 0.95, 0.95, 0.9], "jump"),
                key_button("SprintButton", "LeftShift", (-230, 90), [0.95, 0.8, 0.3, 0.9], "sprint"),
                key_button("CrouchButton", "LeftControl", (-90, 230), [0.5, 0.8, 0.95, 0.9], "crouch"),
                # P is the "Pause" input; Escape itself quits the game.
                key_button("PauseButton", "P", (-70, -70), [1, 1, 1, 0.85], "pause", 90, (1, 1)),
            ]}
objects.append(controls)
# The towers-left counter in the top-left corner.
objects.append({"name": "Hud", "components": [
    {"type": "TowersLeftCounter", "gameManager": ref("/GameManager", "GameManager")}]})
objects.append(static_walls)

# A ledge in the middle reached only by jumping its links, with a guard walking its route over it.
objects.append({"name": "Ledge", "position": [-4, 0, -4], "children": [
    {"name": "Block", "position": [0, 0.8, 0], "scale": [6, 1.6, 4], "components": [
        {"type": "BoxCollider"},
        {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/rock.json"}}]},
    {"name": "LinkSouth", "components": [{"type": "NavLink", "start": [0, 0, -3], "end": [0, 1.6, -1]}]},
    {"name": "LinkNorth", "components": [{"type": "NavLink", "start": [0, 1.6, 1], "end": [0, 0, 3]}]}]})
ledge_route = [(-4, 0, -9), (-4, 0, 1)]
objects.append({"name": "Route9", "children": [
    {"name": "P%d" % i, "position": list(p)} for i, p in enumerate(ledge_route)]})
# After a jump it carries on to the point it was heading for.
objects.append({"template": "templates/guard.json", "name": "Guard9", "tag": "Enemy",
                "position": list(ledge_route[0]), "override": [
                    {"path": ".", "type": "SetPatrolPoints", "fields": {"patrolPoints": ref("/Route9")}},
                    {"path": "States", "type": "PatrolState", "fields": {"continuePatrolMode": "ContinuePrevious"}}]})

# Props: a bobbing, turning lamp over each tower and a spinning beacon light over the ship.
props = {"name": "Props", "children": []}
for i, (x, z) in enumerate(towers):
    props["children"].append({"name": "Lamp%d" % (i + 1), "position": [x, 10.5, z],
                              "components": [{"type": "MoveUpAndDown"}], "children": [
        {"name": "Crystal", "rotation": [45, 0, 35], "scale": [1.4, 1.4, 1.4], "components": [
            {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/lamp.json"}},
            {"type": "Rotator", "rotationVector": [0, 70, 0]}]}]})
props["children"].append({"name": "BeaconLight", "position": [0, 15.4, 56], "components": [{"type": "Spin"}],
                          "children": [
    {"name": "Vane", "scale": [3.2, 0.25, 0.5], "components": [
        {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/lamp.json"}}]},
    {"name": "Pennant", "position": [0, 0.9, 0], "scale": [0.2, 1.4, 0.2], "components": [
        {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/enemy.json"}},
        {"type": "RotationOscillator", "rotationVector": [0, 0, 25], "speed": 2}]}]})
objects.append(props)

# --- The sky -------------------------------------------------------------------------------------
# A patrol drone circles above the middle of the base, looking forward and down. When it spots the
# player it sounds its alarm and calls the guards below (those on patrol) to the spot under it.
objects.append({"name": "FlightNavigation", "components": [
    {"type": "FlightNavigation", "flightAreas": [ref("/FlightNavigation/BaseSky", "FlightArea")]}],
    "children": [{"name": "BaseSky", "position": [0, 12, 4], "components": [
        {"type": "FlightArea", "size": [40, 8, 32]}]}]})
drone_route = [(-14, 12, -6), (14, 12, -6), (14, 12, 14), (-14, 12, 14)]
objects.append({"name": "DroneRoute", "children": [
    {"name": "D%d" % i, "position": list(p)} for i, p in enumerate(drone_route)]})
D = "/Drone/States"
objects.append({"name": "Drone", "position": [-14, 12, 4], "components": [
    {"type": "Novras", "sightDistance": 16, "sightFOV": 90, "useSightFalloff": False,
     "useSightTransform": True, "sightTransform": ref("/Drone/Eye"),
     "keepAgentUpright": False, "statesGameObject": ref(D),
     "initialState": ref(D, "PatrolState"),
     "states": [ref(D, "PatrolState"), ref(D, "GetHelpState")]},
    {"type": "FlightNavigator", "radius": 0.9},
    {"type": "AudioSource", "clip": {"asset": "sounds/alarm.wav"}, "playOnAwake": False,
     "spatialBlend": 1, "minDistance": 8, "maxDistance": 90},
    {"type": "Alarm", "alarmSound": {"asset": "sounds/alarm.wav"}},
], "children": [
    {"name": "Eye", "position": [0, -0.5, 0.4], "rotation": [45, 0, 0]},
    {"name": "Body", "scale": [1.2, 0.5, 1.2], "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "material": {"asset": "materials/enemy.json"}}]},
    {"name": "Lens", "position": [0, -0.2, 0.55], "scale": [0.4, 0.2, 0.1], "components": [
        {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/sight_range.json"}}]},
    {"name": "RotorLeft", "position": [-0.9, 0.3, 0], "scale": [0.9, 0.06, 0.2], "components": [
        {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/rock.json"}}]},
    {"name": "RotorRight", "position": [0.9, 0.3, 0], "scale": [0.9, 0.06, 0.2], "components": [
        {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/rock.json"}}]},
    {"name": "States", "components": [
        {"type": "PatrolState", "name": "Patrol", "movementSpeed": 3.5, "rotationSpeed": 120,
         "patrolPointsGroup": ref("/DroneRoute"), "patrolMode": "Loop", "continuePatrolMode": "NearestNextNode",
         "pointDistanceThreshold": 0.6, "triggers": [ref(D, "LineOfSightTrigger")]},
        {"type": "GetHelpState", "name": "Call For Help", "helpRadius": 40, "helpTag": "Enemy",
         "stateDuration": 1.5, "cooldownTime": 20, "startCooldownOnStateEnd": False,
         "changeToState": ref(D, "PatrolState")},
        {"type": "LineOfSightTrigger", "transitionState": ref(D, "GetHelpState")}]}]})

# An enemy ship cruising high over the whole map on thrust: a rigid body that turns toward each
# waypoint in turn and pushes along its nose. It looks at nothing.
ship_route = [(-45, 38, -40), (45, 38, -40), (45, 38, 45), (-45, 38, 45)]
objects.append({"name": "SkyRoute", "children": [
    {"name": "S%d" % i, "position": list(p)} for i, p in enumerate(ship_route)]})
E = "/EnemyShip/States"
objects.append({"name": "EnemyShip", "position": [-45, 38, 0], "layer": 2, "components": [
    {"type": "BoxCollider", "size": [3, 1, 5]},
    {"type": "RigidBody", "mass": 1, "drag": 0.4, "angularDrag": 2, "useGravity": False},
    {"type": "Novras", "sightDistance": 1, "sightFOV": 10, "useSightFalloff": False,
     "keepAgentUpright": False, "statesGameObject": ref(E),
     "initialState": ref(E, "PatrolState"), "states": [ref(E, "PatrolState")]},
    {"type": "ExampleSpaceshipNavigation", "forceMultiplier": 10},
], "children": [
    {"name": "Hull", "rotation": [90, 0, 0], "scale": [2, 4, 1.2], "components": [
        {"type": "MeshRenderer", "mesh": "capsule", "material": {"asset": "materials/ship.json"}}]},
    {"name": "Wings", "position": [0, 0, -0.5], "scale": [7, 0.2, 1.8], "components": [
        {"type": "MeshRenderer", "mesh": "cube", "material": {"asset": "materials/enemy.json"}}]},
    {"name": "States", "components": [
        {"type": "PatrolState", "name": "Cruise", "movementSpeed": 1.2, "rotationSpeed": 240,
         "patrolPointsGroup": ref("/SkyRoute"), "patrolMode": "Loop", "continuePatrolMode": "NearestNextNode",
         "pointDistanceThreshold": 8}]}]})

# The HUD crosshair in the middle of the view (the texture comes from tools/make_crosshair.py).
objects.append({"name": "HUD", "components": [
    {"type": "Crosshairs", "crosshairs": {"asset": "textures/crosshair.png"}, "drawSize": 32}]})

# Marks over guards that are building awareness ("?") or seeking ("!"), on the screen's edge when out of view.
objects.append({"name": "AwarenessCue", "components": [{"type": "AwarenessCue"}]})


# --- The pause screen and its settings ------------------------------------------------------------
# Shown while paused, over the touch controls. Laid out on the touch controls' 1280 x 720 reference,
# within the 644 canvas units a 2400 x 1080 screen has in height. Controls are 88 units tall (a thumb
# at either size) and keep 40 units or more from every edge; the pause button (top right) stays free
# to tap, so the backdrop takes no touches.
def pause_menu():
    M = "/PauseMenu"
    menu = ref(M, "SettingsMenu")
    dark = [0.05, 0.07, 0.1, 1]
    face = [1, 1, 1, 0.85]  # the HUD buttons' tint

    def label(text, size, align="MiddleCenter", color=(1, 1, 1, 1)):
        return {"type": "UiLabel", "text": text, "fontSize": size, "alignment": align, "color": list(color)}

    def button(name, pos, size, caption, on_click, font=36):
        return {"name": name, "components": [
            rect((0.5, 0.5), (0.5, 0.5), size, pos),
            {"type": "Image", "color": face},
            {"type": "Button", "onClick": on_click},
            label(caption, font, color=dark)]}

    def call(target, component, method):
        return [{"target": ref(target), "component": component, "method": method}]

    def backdrop():
        # Dims the view; touches go through to the pause button.
        return [rect((0, 0), (1, 1)), {"type": "Image", "color": [0.02, 0.03, 0.05, 0.55], "raycastTarget": False}]

    pause_items = ["ResumeButton", "SettingsButton"]
    pause_panel = {"name": "PausePanel", "active": False, "components": backdrop() + [
        {"type": "MenuNavigation", "items": [ref(M + "/PausePanel/" + n) for n in pause_items],
         "onBack": call("/Launch", "PauseManager", "Resume")}], "children": [
        {"name": "Title", "components": [rect((0.5, 0.5), (0.5, 0.5), (600, 90), (0, 150)), label("Paused", 60)]},
        button("ResumeButton", (0, 20), (440, 88), "Resume", call("/Launch", "PauseManager", "Resume")),
        button("SettingsButton", (0, -92), (440, 88), "Settings", call(M, "SettingsMenu", "OpenSettings"))]}

    S = M + "/SettingsPanel"
    rows = [("LookSensitivityRow", "LookSensitivity"), ("InvertLookRow", "InvertLook"),
            ("MasterVolumeRow", "MasterVolume"), ("PixelLookRow", "PixelLook"),
            ("AgentInspectorRow", "AgentInspector")]
    width, height, pitch = 820, 88, 96
    children = [
        {"name": "Box", "components": [rect((0.5, 0.5), (0.5, 0.5), (width + 40, 6 * pitch + 24)),
                                        {"type": "Image", "color": [0.05, 0.07, 0.1, 0.75], "raycastTarget": False}]},
        {"name": "Title", "components": [rect((0.5, 0.5), (0.5, 0.5), (420, height), (60, 2.5 * pitch)),
                                          label("Settings", 48)]},
        button("BackButton", (-width / 2 + 100, 2.5 * pitch), (200, height), "Back", call(M, "SettingsMenu", "Back")),
    ]
    right = lambda size, pos: rect((1, 0.5), (1, 0.5), size, pos, pivot=(1, 0.5))
    for i, (name, setting) in enumerate(rows):
        path = S + "/" + name
        row = {"name": name, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (width, height), (0, (1.5 - i) * pitch)),
            {"type": "Image", "color": [1, 1, 1, 0.1]},
            {"type": "SettingRow", "setting": setting, "titleLabel": ref(path + "/Title", "UiLabel"),
             "valueLabel": ref(path + "/Value", "UiLabel")}],
            "children": [{"name": "Title", "components": [
                rect((0, 0.5), (0, 0.5), (440, height), (28, 0), pivot=(0, 0.5)), label("", 34, "MiddleLeft")]}]}
        if setting in ("LookSensitivity", "MasterVolume"):
            # Down, the value, up.
            row["children"] += [
                {"name": "Decrease", "components": [right((96, height), (-246, 0)), {"type": "Image", "color": face},
                                                    {"type": "Button", "onClick": call(path, "SettingRow", "Decrease")},
                                                    label("-", 48, color=dark)]},
                {"name": "Value", "components": [right((150, height), (-96, 0)), label("", 34)]},
                {"name": "Increase", "components": [right((96, height), (0, 0)), {"type": "Image", "color": face},
                                                    {"type": "Button", "onClick": call(path, "SettingRow", "Increase")},
                                                    label("+", 48, color=dark)]}]
        else:
            # A switch: the whole line flips it.
            row["components"].append({"type": "Button", "onClick": call(path, "SettingRow", "Toggle")})
            row["children"].append({"name": "Value", "components": [
                right((180, height), (0, 0)), {"type": "Image", "color": face}, label("", 34, color=dark)]})
        children.append(row)
    settings_panel = {"name": "SettingsPanel", "active": False, "components": backdrop() + [
        {"type": "MenuNavigation", "items": [ref(S + "/" + n) for n, _ in rows] + [ref(S + "/BackButton")],
         "onBack": call(M, "SettingsMenu", "Back")}], "children": children}

    return {"name": "PauseMenu", "components": [
        {"type": "Canvas", "sortingOrder": 10},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5},
        {"type": "SettingsMenu", "pausePanel": ref(M + "/PausePanel"), "settingsPanel": ref(S),
         # The HUD's drawings sit over any canvas: they go while a panel is open.
         "hideWhileOpen": [ref("/HUD"), ref("/Hud"), ref("/AwarenessCue")]},
        {"type": "PauseEventHandler", "pauseEvents": call(M, "SettingsMenu", "OpenPause"),
         "resumeEvents": call(M, "SettingsMenu", "Close")}],
        "children": [pause_panel, settings_panel]}


objects.append(pause_menu())


def paving():
    """Paved pads under the towers and the ship and where the player starts: places to go, told apart
    from the grass at a glance. Flat, 4 cm high, with no collider: they change neither the walking
    nor the navigation mesh, and all draw in one call."""
    pads = [("Pad%d" % (i + 1), x, z, 7, 7) for i, (x, z) in enumerate(towers)]
    pads += [("ShipPad", 0, 51, 16, 14), ("StartPad", 0, -50, 6, 6)]
    return {"name": "Paving", "children": [
        box(name, (x, 0.02, z), (w, 0.04, d), "materials/paving.json", solid=False) for name, x, z, w, d in pads]}


objects.append(paving())

level = {
    "format": 1,
    "settings": {
        "gravity": [0, -9.81, 0], "fixedStep": 0.02,
        "layers": {"8": "Terrain", "9": "LocalPlayer", str(STATIC_WALLS_LAYER): "StaticWalls",
                   "10": "PlayerHitZone", "11": "MissionVolume"},
        "navigation": {"agentRadius": 0.5, "agentHeight": 2.0, "maxClimb": 0.2, "maxSlope": 40,
                       "cellSize": 0.25, "cellHeight": 0.2},
        # Layer pairs that never touch.
        "collisions": [["PlayerHitZone", "MissionVolume"]],
        "render": {"shadows": True, "shadowMapSize": 1024, "shadowDistance": 60},
    },
    "objects": objects,
}

parser = argparse.ArgumentParser(description="Writes the demo level and the guard templates.")
parser.add_argument("--out", default=ROOT, help="the tree to write levels/ into (default: this repository)")
out = parser.parse_args().out
outputs = [("levels/templates/%s.json" % k, t) for k, t in templates.items()] + [("levels/demo.json", level)]
for rel, data in outputs:
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
